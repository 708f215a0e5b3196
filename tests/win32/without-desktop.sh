#!/usr/bin/env bash
# without-desktop.sh WINE_RUN PROGRAM.exe: with no display to make its
# window on, the program must end at once with status 1, not wait for a
# window that never comes. In a Wine prefix of its own, whose session never
# had a display.
set -uo pipefail
unset DISPLAY WAYLAND_DISPLAY
export KELVRA_WINE_SESSION=headless
timeout 120 "$@"
status=$?
if [ "$status" -ne 1 ]; then
    echo "without-desktop.sh: exit status $status, not 1" >&2
    exit 1
fi
echo "without-desktop.sh: ended with status 1"
