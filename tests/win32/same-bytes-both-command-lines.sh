#!/usr/bin/env bash
# same-bytes-both-command-lines.sh LINUX_WELCOME WINDOWS_WELCOME_EXE MAKE_SAMPLE:
# runs the same commands with kelvra-welcome on Linux and kelvra-welcome.exe
# under Wine, each over a sample "qwprogs.dat" of its own. After every
# command both files must be byte for byte the same, and both programs must
# have printed the same and exited the same. The programs run as an
# unprivileged user when this is started as root; no display needed.
set -euo pipefail
export LC_ALL=C.UTF-8
source "$(dirname "$0")/../../cmake/unprivileged.sh"
linux=$1 windows=$2 make_sample=$3
wine_run=$(cd "$(dirname "$0")/../../cmake" && pwd)/wine-run
work=$(mktemp -d)
chmod 755 "$work"
export KELVRA_WINE_SESSION=headless
unset DISPLAY
stop() {
    "$wine_run" --stop "$windows"
    rm -rf "$work"
}
trap stop EXIT
linux=$(reachable "$linux" "$work/programs")
mkdir "$work/linux" "$work/windows"
"$make_sample" "$work/linux" >/dev/null
cp "$work/linux/qwprogs.dat" "$work/windows/"
printf 'Bem-vindo\r\n  ao servidor\r\n\r\nção\r\n' >"$work/lines.txt"
# As Notepad saves UTF-8 (a byte-order mark first), and as Windows
# PowerShell's ">" saves (UTF-16 with its mark).
printf '\xef\xbb\xbfOlá, Notepad\r\n' >"$work/lines-bom.txt"
printf '\xff\xfeP\0S\0 \0\xe9\0\r\0\n\0' >"$work/lines-utf16.txt"
give_to_user "$work/linux" "$work/windows"

failed=0
commands=0
help_only=false
# Runs one command in both; the file "lines.txt" is at "../lines.txt".
both() {
    local status_linux=0 status_windows=0
    commands=$((commands + 1))
    (cd "$work/linux" && "${as_user[@]}" "$linux" "$@") >"$work/out.linux" 2>"$work/err.linux" ||
        status_linux=$?
    (cd "$work/windows" && "$wine_run" "$windows" "$@") >"$work/out.windows" \
        2>"$work/err.windows" || status_windows=$?
    # The paths in the messages differ: Z:\... under Wine.
    sed -i "s|$work/linux/|DIR|g" "$work/out.linux" "$work/err.linux"
    sed -i 's|Z:\\[^ "]*\\windows\\\\*|DIR|g; s|Z:\\\\[^ "]*\\\\windows\\\\\\\\|DIR|g' \
        "$work/out.windows" "$work/err.windows"
    # Windows says "pasta" for a directory, as Explorer does, and has no
    # flock: its words put back as Linux says them.
    sed -i 's/pasta não encontrada/diretório não encontrado/g
        s/o nome da pasta está vazio/o nome do diretório está vazio/g
        s/uma só pasta/um só diretório/g
        s/a pasta do jogo (a dada com -C, ou a atual)/o diretório do jogo (o dado com -C, ou o atual)/g
        s/a pasta do jogo/o diretório do jogo/g
        s/é uma pasta/é um diretório/g
        s/nesta pasta/neste diretório/g
        s/kelvra-welcome); nada/kelvra-welcome, ou um flock); nada/g' "$work/out.windows" "$work/err.windows"
    # Each system's help shows its own paths: both must have printed one.
    if $help_only; then
        head -c 4 "$work/out.linux" >"$work/out.linux.start"
        head -c 4 "$work/out.windows" >"$work/out.windows.start"
        mv "$work/out.linux.start" "$work/out.linux"
        mv "$work/out.windows.start" "$work/out.windows"
        [ "$(cat "$work/out.linux")" = "Uso:" ] || status_linux=help-missing
    fi
    if [ "$status_linux" != "$status_windows" ] ||
        ! cmp -s "$work/out.linux" "$work/out.windows" ||
        ! cmp -s "$work/err.linux" "$work/err.windows" ||
        ! cmp -s "$work/linux/qwprogs.dat" "$work/windows/qwprogs.dat"; then
        echo "same-bytes-both-command-lines.sh: differ after: $*" >&2
        echo "  exit $status_linux / $status_windows" >&2
        diff "$work/out.linux" "$work/out.windows" >&2 || true
        diff "$work/err.linux" "$work/err.windows" >&2 || true
        cmp "$work/linux/qwprogs.dat" "$work/windows/qwprogs.dat" >&2 || true
        failed=1
    fi
}

both show
both set "Bem-vindo ao Kelvra!" "" "Olá, ação, café" "€ 5 – Ÿ œ" "$(printf 'x%.0s' $(seq 40))"
both show --raw
both show --as-game
both set --middle -- "-=[ Kelvra QW ]=-" "--- sem trapaça ---"
both set --plain "Ærø €uro “q” œ ß"
both set --from ../lines.txt
both set --dry-run "outra"
both set --json "“aspas”"
both show --json
both set "a"$'\t'"b"
both set "日本"
both set "$(printf 'x%.0s' $(seq 41))"
both set 1 2 3 4 5 6
both set </dev/null
both set --clear
both set --from ../lines-bom.txt
both set --from ../lines-utf16.txt
# What people type by habit is never stored.
help_only=true
both set /?
both set "x" -?
help_only=false
both set "depois" --middle -q
both set "Olá" --dry-run
both set -- -C --dry-run
both set -
both set --json
both -C ../nao-existe show --json
both show --raw --as-game
[ "$failed" -eq 0 ] &&
    echo "same-bytes-both-command-lines.sh: $commands commands, the same bytes from both"
exit "$failed"
