#!/usr/bin/env bash
# on-weston.sh PROGRAM [ARGS]: runs PROGRAM as a Wayland client of a private
# headless weston, so that it must map its windows on a compositor without
# XWayland.
set -euo pipefail
runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
weston --backend=headless-backend.so --socket=kelvra-test --idle-time=0 \
    >"$runtime/weston.log" 2>&1 &
compositor=$!
trap 'kill "$compositor" 2>/dev/null; wait "$compositor" 2>/dev/null; rm -rf "$runtime"' EXIT
for _ in $(seq 100); do
    [ -S "$runtime/kelvra-test" ] && break
    sleep 0.1
done
[ -S "$runtime/kelvra-test" ] || { cat "$runtime/weston.log" >&2; exit 1; }
unset DISPLAY
WAYLAND_DISPLAY=kelvra-test QT_QPA_PLATFORM=wayland "$@"
