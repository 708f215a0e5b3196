#!/usr/bin/env bash
# on-private-xvfb.sh COMMAND...: runs COMMAND with DISPLAY on an X server of
# its own (Xvfb, no window manager), as an unprivileged user when started
# as root, as the Windows programs run under Wine. Wine makes windows only
# on the display its session started with, so the session here is one of
# its own, in a prefix of its own, ended with the X server.
set -euo pipefail
if [ "$(id -u)" -eq 0 ]; then
    exec setpriv --reuid=nobody --regid=nogroup --clear-groups "$0" "$@"
fi
exec 3>&1
work=$(mktemp -d)
export KELVRA_WINE_SESSION=windows
prefix=${TMPDIR:-/tmp}/kelvra-wine-$(id -u)-windows
stop() {
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap stop EXIT
# -displayfd: the server picks a free display and says which.
Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp 4>"$work/display" </dev/null >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "on-private-xvfb.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display")
# A session left from an earlier run would be on a display now gone.
WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
"$@"
