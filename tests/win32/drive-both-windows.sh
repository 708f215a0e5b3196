#!/usr/bin/env bash
# drive-both-windows.sh LINUX_ADMIN WINDOWS_ADMIN_EXE MAKE_SAMPLE WELCOME:
# types the same five lines with xdotool, as a user at the keyboard, into
# the Qt window on Linux and into the Win32 window under Wine, each over a
# sample "qwprogs.dat" of its own; Tab to Ok, Space, Enter on the box. Both
# files must come out byte for byte the same, and hold the lines.
# Runs on an X server of its own (on-xvfb.sh, with openbox), the programs as an
# unprivileged user when this is started as root.
set -euo pipefail
if [ "${1:-}" != --on-display ]; then
    exec "$(dirname "$0")/../on-xvfb.sh" --window-manager "$0" --on-display "$@"
fi
shift
# xdotool types and the checks compare non-ASCII text: never the caller's
# locale, which may be none.
export LC_ALL=C.UTF-8
source "$(dirname "$0")/../../cmake/unprivileged.sh"
linux_admin=$1 windows_admin=$2 make_sample=$3 welcome=$4
wine_run=$(cd "$(dirname "$0")/../../cmake" && pwd)/wine-run
work=$(mktemp -d)
chmod 755 "$work"
export KELVRA_WINE_SESSION=windows
pids=()
stop() {
    "$wine_run" --stop "$windows_admin"
    kill "${pids[@]}" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap stop EXIT
trap 'echo "drive-both-windows.sh: failed at line $LINENO" >&2' ERR

"$wine_run" --stop "$windows_admin"

# Accented characters each get a key of their own first: typed through
# xdotool's temporary remapping, they come out wrong now and then. The keys
# are F1 to F8's (keycodes 67-74): Wine gives a virtual key only to the
# first ~150 keycodes, and without one a key types nothing.
lines=("Bem-vindo ao Kelvra!" "" "Olá, ação, café" "€ 5 – Ÿ œ" "$(printf 'x%.0s' $(seq 40))")
keycode=67
for keysym in aacute atilde ccedilla eacute EuroSign endash Ydiaeresis oe; do
    xmodmap -e "keycode $keycode = $keysym"
    keycode=$((keycode + 1))
done

# Waits for a second top-level window named "Kelvra Admin" (the box) and
# closes it with Enter.
close_box() {
    for _ in $(seq 100); do
        [ "$(xdotool search --onlyvisible --name '^Kelvra Admin$' 2>/dev/null | wc -l)" -ge 2 ] && break
        sleep 0.1
    done
    [ "$(xdotool search --onlyvisible --name '^Kelvra Admin$' | wc -l)" -ge 2 ] ||
        { echo "drive-both-windows.sh: no box came up" >&2; return 1; }
    sleep 0.3
    xdotool key Return
    sleep 0.5
}

# Types the lines into the focused first field, then Tab to Ok and Space.
type_lines() {
    for line in "${lines[@]}"; do
        [ -z "$line" ] || xdotool type --delay 30 "$line"
        xdotool key Tab
    done
    xdotool key space
}

wait_window() {
    for _ in $(seq 300); do
        window=$(xdotool search --onlyvisible --name '^Kelvra Admin$' 2>/dev/null | head -n 1) || true
        [ -n "$window" ] && return 0
        sleep 0.1
    done
    echo "drive-both-windows.sh: the window did not come up" >&2
    return 1
}

linux_admin=$(reachable "$linux_admin" "$work/programs")
mkdir "$work/linux" "$work/windows"
"$make_sample" "$work/linux" >/dev/null
"$make_sample" "$work/windows" >/dev/null
give_to_user "$work/linux" "$work/windows"

# The Qt window: openbox gives it the focus, on its first field.
(cd "$work/linux" && QT_QPA_PLATFORM=xcb exec "${as_user[@]}" "$linux_admin") &
pids+=($!)
linux=$!
wait_window
sleep 1
type_lines
close_box
kill "$linux"
# Gone, not dying: wait_window must find the next window, not this one.
wait "$linux" 2>/dev/null || true
for _ in $(seq 100); do
    [ -z "$(xdotool search --onlyvisible --name '^Kelvra Admin$' 2>/dev/null)" ] && break
    sleep 0.1
done

# The Win32 window under Wine is left unmanaged by openbox: the keyboard
# goes where the pointer is, and the window has its first field focused.
(cd "$work/windows" && exec "$wine_run" "$windows_admin") &
pids+=($!)
wait_window
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + WIDTH - 20)) $((Y + 8))
sleep 1
type_lines
close_box

if ! cmp "$work/linux/qwprogs.dat" "$work/windows/qwprogs.dat"; then
    for side in linux windows; do
        echo "== $side" >&2
        "$welcome" show -C "$work/$side" --raw | cat -A >&2
    done
    exit 1
fi
expected=$(printf '%s\n' "${lines[@]}")
shown=$("$welcome" show -C "$work/windows")
if [ "$shown" != "$expected" ]; then
    printf 'drive-both-windows.sh: the file holds\n%s\n' "$shown" >&2
    exit 1
fi
echo "drive-both-windows.sh: both windows wrote the same bytes:"
echo "$shown"
