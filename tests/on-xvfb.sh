#!/usr/bin/env bash
# on-xvfb.sh [--terminate] COMMAND [ARGS]: runs COMMAND with DISPLAY on an X
# server of its own, ended with it. The server picks a free display itself
# (-displayfd): tests started side by side never meet on one display, as
# two runs of xvfb-run -a can, and then fail to connect. --terminate: the
# server ends at its first reset, when its last client goes.
set -euo pipefail
options=()
if [ "${1:-}" = --terminate ]; then
    options+=(-terminate)
    shift
fi
work=$(mktemp -d)
stop() {
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap stop EXIT
Xvfb "${options[@]}" -displayfd 4 -screen 0 1024x768x24 -nolisten tcp 4>"$work/display" \
    </dev/null >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "on-xvfb.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display")
"$@"
