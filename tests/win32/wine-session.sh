#!/usr/bin/env bash
# wine-session.sh WINE_RUN PROGRAM.exe [ARGS]: runs the program under Wine
# (WINE_RUN, which also takes it to an unprivileged user when started as
# root) in a Wine session of its own, in a prefix of its own
# (KELVRA_WINE_SESSION, by default "windows"), ended after it. Wine makes
# windows only on the display its session started with: the tests run this
# on an X server of its own (tests/on-xvfb.sh), with no window manager.
set -euo pipefail
wine_run=$1
program=$2
export KELVRA_WINE_SESSION=${KELVRA_WINE_SESSION:-windows}
trap '"$wine_run" --stop "$program"' EXIT
# A session left from an earlier run would be on a display now gone.
"$wine_run" --stop "$program"
"$@"
