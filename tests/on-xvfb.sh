#!/usr/bin/env bash
# on-xvfb.sh [--terminate] [--window-manager] COMMAND [ARGS]: runs COMMAND
# with DISPLAY on an X server of its own, ended with it; every test and
# script that needs a display starts it so. The server picks a free display
# itself (-displayfd): servers started side by side never meet on one
# display, as two runs of xvfb-run -a can, and then fail to connect.
#   --terminate       the server ends at its first reset, when its last
#                     client goes
#   --window-manager  openbox manages the windows (focus, frames), up
#                     before COMMAND starts
set -euo pipefail
options=()
manager=false
while :; do
    case "${1:-}" in
        --terminate) options+=(-terminate) ;;
        --window-manager) manager=true ;;
        *) break ;;
    esac
    shift
done
work=$(mktemp -d)
pids=()
stop() {
    kill "${pids[@]}" 2>/dev/null || true
    wait "${pids[@]}" 2>/dev/null || true
    rm -rf "$work"
}
trap stop EXIT
Xvfb "${options[@]}" -displayfd 4 -screen 0 1024x768x24 -nolisten tcp 4>"$work/display" \
    </dev/null >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "on-xvfb.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display")
if $manager; then
    openbox >/dev/null 2>&1 &
    pids=("$!" "${pids[@]}")
    # A window mapped before the window manager is up is never given the
    # focus.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
        { echo "on-xvfb.sh: openbox did not start" >&2; exit 1; }
fi
"$@"
