#!/usr/bin/env bash
# without-desktop.sh WINE_RUN PROGRAM.exe: with no display to make a window
# on, the program must end at once, not wait for a window that never comes:
# status 1 when it would open its window, and its command line's own
# statuses when it would only answer (2 for a refused one, 0 for --help).
# In a Wine prefix of its own, whose session never had a display.
set -uo pipefail
unset DISPLAY WAYLAND_DISPLAY
export KELVRA_WINE_SESSION=headless
trap '"$1" --stop "$2"' EXIT
failed=0
expect() {
    local wanted=$1
    shift
    timeout 120 "$@"
    local status=$?
    if [ "$status" -ne "$wanted" ]; then
        echo "without-desktop.sh: ${*: -1}: exit status $status, not $wanted" >&2
        failed=1
    fi
}
expect 1 "$@"
expect 2 "$@" 'C:\no\such\folder'
expect 2 "$@" --message
expect 0 "$@" --help
[ "$failed" -eq 0 ] && echo "without-desktop.sh: every start ended with its status"
exit "$failed"
