#!/usr/bin/env bash
# on-private-xvfb.sh WINE_RUN PROGRAM.exe [ARGS]: runs the program under Wine
# (WINE_RUN, which also takes it to an unprivileged user when started as
# root) with DISPLAY on an X server of its own (Xvfb, no window manager).
# Wine makes windows only on the display its session started with, so the
# session here is one of its own, in a prefix of its own, ended with the X
# server.
set -euo pipefail
wine_run=$1
program=$2
work=$(mktemp -d)
export KELVRA_WINE_SESSION=${KELVRA_WINE_SESSION:-windows}
stop() {
    "$wine_run" --stop "$program"
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap stop EXIT
# -displayfd: the server picks a free display and says which. No access
# control on a local socket: the unprivileged user reaches it too.
Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp 4>"$work/display" </dev/null >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "on-private-xvfb.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display")
# A session left from an earlier run would be on a display now gone.
"$wine_run" --stop "$program"
"$@"
