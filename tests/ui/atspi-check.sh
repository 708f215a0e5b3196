#!/usr/bin/env bash
# atspi-check.sh PROGRAM: starts the window in a private X server and D-Bus
# session with Qt's AT-SPI bridge on, and reads it with pyatspi.
set -euo pipefail
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
exec xvfb-run -a dbus-run-session -- bash -c '
    set -euo pipefail
    cd "$1"
    "$2" "$1" >/dev/null 2>&1 || true
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 "$3" &
    window=$!
    trap "kill $window 2>/dev/null || true" EXIT
    /usr/bin/python3 "$4" kelvra-admin
' check "$work" "${MAKE_SAMPLE:-true}" "$program" "$here/atspi_reads_the_window.py"
