#!/usr/bin/env bash
# on-a-bare-display.sh KELVRA_ADMIN MAKE_SAMPLE: starts the window five
# times, each on an X server of its own where it is the only client and
# which ends at its first reset (-terminate), as a kiosk's or a VNC server's
# display may. A probe of the display that disconnects before Qt connects
# resets such a server under Qt, which then aborts.
#
# The window must still be running a while after its start. Waiting is the
# only way to see it: any other client of the server, come to look, would
# keep the server from resetting and hide the fault.
set -euo pipefail
program=$1 make_sample=$2
failed=0
for start in 1 2 3 4 5; do
    work=$(mktemp -d)
    Xvfb -terminate -displayfd 4 -screen 0 800x600x24 -nolisten tcp 4>"$work/display" \
        </dev/null >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || { echo "on-a-bare-display.sh: Xvfb did not start" >&2; exit 1; }
    "$make_sample" "$work" >/dev/null
    (cd "$work" && DISPLAY=:$(cat "$work/display") NO_AT_BRIDGE=1 exec "$program") \
        >"$work/log" 2>&1 &
    window=$!
    # Qt aborts within a tenth of a second of its start when the server is gone.
    sleep 2
    if kill -0 "$window" 2>/dev/null; then
        kill "$window"
        wait "$window" 2>/dev/null || true
    else
        status=0
        wait "$window" || status=$?
        echo "on-a-bare-display.sh: start $start ended with status $status:" >&2
        cat "$work/log" >&2
        failed=1
    fi
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    rm -rf "$work"
done
exit $failed
