#!/usr/bin/env bash
# on-a-bare-display.sh KELVRA_ADMIN MAKE_SAMPLE: starts the window five
# times, each on an X server of its own where it is the only client and
# which ends at its first reset (-terminate), as a kiosk's or a VNC server's
# display may. A probe of the display that disconnects before Qt connects
# resets such a server under Qt, which then aborts.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = --one-start ]; then
    # One start, on the server on-xvfb.sh has just made. The window must
    # still be running a while after its start. Waiting is the only way to
    # see it: any other client of the server, come to look, would keep the
    # server from resetting and hide the fault.
    program=$2 make_sample=$3
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    "$make_sample" "$work" >/dev/null
    (cd "$work" && NO_AT_BRIDGE=1 exec "$program") >"$work/log" 2>&1 &
    window=$!
    # Qt aborts within a tenth of a second of its start when the server is gone.
    sleep 2
    if kill -0 "$window" 2>/dev/null; then
        kill "$window"
        wait "$window" 2>/dev/null || true
        exit 0
    fi
    status=0
    wait "$window" || status=$?
    echo "on-a-bare-display.sh: the window ended with status $status:" >&2
    cat "$work/log" >&2
    exit 1
fi
failed=0
for start in 1 2 3 4 5; do
    "$here/../on-xvfb.sh" --terminate "$0" --one-start "$1" "$2" ||
        { echo "on-a-bare-display.sh: start $start failed" >&2; failed=1; }
done
exit $failed
