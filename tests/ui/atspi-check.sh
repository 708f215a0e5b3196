#!/usr/bin/env bash
# atspi-check.sh PROGRAM: starts the window in a private X server and D-Bus
# session with Qt's AT-SPI bridge on, and reads it with pyatspi.
set -euo pipefail
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$here/../on-xvfb.sh" dbus-run-session -- bash -c '
    set -euo pipefail
    cd "$1"
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 "$2" &
    window=$!
    trap "kill $window 2>/dev/null || true" EXIT
    /usr/bin/python3 "$3" kelvra-admin
' check "$work" "$program" "$here/atspi_reads_the_window.py"
