#!/usr/bin/env bash
# installer.sh BUILD_DIR: kelvra-admin-<version>-setup.exe of the Windows
# build under Wine, in a prefix of its own, as the unprivileged user a
# Windows user would be, on an X server of its own:
# - installed silently (/S): the programs, the texts, the Start-menu
#   shortcut, the uninstall entry with its size, and the folder at the end
#   of the user's PATH, every entry there before kept;
# - with the installed window running: a silent install and the registered
#   silent uninstall fail (status 2) and change nothing; the installer,
#   answered "Cancelar" at its question, fails the same way; the
#   uninstaller, answered "Repetir" once the window is closed, removes it
#   all;
# - installed again silently with /NOPATH: the PATH stays as it was, and
#   the registered silent uninstall removes everything, its status 0 once
#   it has;
# - over user PATHs of 1,000 to 8,000 characters with %…% entries, typed
#   REG_EXPAND_SZ, installed and removed, silently and through the pages:
#   the value gains exactly the folder and gets back exactly what it was;
#   one too long for Windows to take the folder is left as it is (status 3,
#   the components page saying so).
set -euo pipefail
if [ "${1:-}" != --on-display ]; then
    exec "$(dirname "$0")/../on-xvfb.sh" --window-manager "$0" --on-display "$@"
fi
shift
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
# Wine starts in the caller's folder, which that user may not enter (a
# checkout in root's home): start where anyone may.
cd /
wine_run=$root/cmake/wine-run
export KELVRA_WINE_SESSION=installer
setup=$(ls "$build"/kelvra-admin-*-setup.exe)
pids=()
stop() {
    kill "${pids[@]}" 2>/dev/null || true
    "$wine_run" --stop "$setup"
}
trap stop EXIT
fail() {
    echo "installer.sh: $*" >&2
    # What the screen showed, for whoever reads the failure.
    import -window root "${TMPDIR:-/tmp}/installer-failure.png" 2>/dev/null &&
        echo "installer.sh: the screen then: ${TMPDIR:-/tmp}/installer-failure.png" >&2
    exit 1
}
in_prefix() { "$wine_run" --in "$build" "$@"; }

# The setup program names itself and its version in its Properties.
for text in "Instalador do Kelvra Admin" "ProductVersion" "$(basename "$setup" | sed 's/kelvra-admin-\(.*\)-setup.exe/\1/')"; do
    strings -el "$setup" | grep -qF -- "$text" || fail "the setup program's version resource lacks \"$text\""
done

"$wine_run" --stop "$setup"
# A PATH of the user's own, which the installer must keep.
in_prefix 'C:\windows\system32\reg.exe' add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ \
    /d 'C:\outro;C:\mais' /f >/dev/null
prefix=$("$wine_run" --prefix "$build")
registry_path() {
    in_prefix 'C:\windows\system32\reg.exe' query 'HKCU\Environment' /v Path 2>/dev/null |
        tr -d '\r' | sed -n 's/^ *Path *REG_[A-Z_]* *//p'
}
registry_path_type() {
    in_prefix 'C:\windows\system32\reg.exe' query 'HKCU\Environment' /v Path 2>/dev/null |
        tr -d '\r' | sed -n 's/^ *Path *\(REG_[A-Z_]*\).*/\1/p'
}
# The user's uninstall entry, asked of the running session (stopping it to
# read its files would end the window too).
entry=HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KelvraAdmin
entry_there() {
    in_prefix 'C:\windows\system32\reg.exe' query "$entry" >/dev/null 2>&1
}
# The registered silent uninstall, run as a script runs it: the program
# quoted, the rest word by word ("_?=" must come last, and unquoted: given
# word by word, Wine quotes none). Sets status to its status.
quiet_uninstall() {
    local quiet program rest
    quiet=$(in_prefix 'C:\windows\system32\reg.exe' query "$entry" /v QuietUninstallString |
        tr -d '\r' | sed -n 's/^ *QuietUninstallString *REG_SZ *//p')
    case "$quiet" in '"'*'" /S _?='*) ;; *) fail "the registered silent uninstall is $quiet" ;; esac
    program=${quiet#\"}
    program=${program%%\"*}
    rest=${quiet#\"*\" }
    read -ra rest <<<"$rest"
    status=0
    in_prefix "$program" "${rest[@]}" || status=$?
}

"$wine_run" "$setup" /S
users=("$prefix"/drive_c/users/*/AppData/Local/Programs)
[ -d "${users[0]}" ] || fail "nothing installed in a user's own programs folder"
home=$(dirname "$(dirname "$(dirname "${users[0]}")")")
user=$(basename "$home")
installed="${users[0]}/Kelvra Admin"
folder="C:\\users\\$user\\AppData\\Local\\Programs\\Kelvra Admin"
for file in kelvra-admin.exe kelvra-welcome.exe LEIA-ME.txt LICENCA.txt AVISOS.txt uninstall.exe; do
    [ -f "$installed/$file" ] || fail "$file was not installed"
done
cmp "$installed/kelvra-admin.exe" "$build/win32/kelvra-admin.exe"
cmp "$installed/kelvra-welcome.exe" "$build/cli/kelvra-welcome.exe"
shortcut="$home/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Kelvra Admin.lnk"
[ -f "$shortcut" ] || fail "no Start-menu shortcut"
strings -el "$shortcut" | grep -qx -- '--ask' || fail "the shortcut does not start the window with --ask"
[ "$(registry_path)" = "C:\\outro;C:\\mais;$folder" ] || fail "PATH after the install: $(registry_path)"
# The registry as the server keeps it, written out when it stops.
entry_there || fail "no uninstall entry for the user"
in_prefix 'C:\windows\system32\reg.exe' query "$entry" /v EstimatedSize 2>/dev/null |
    grep -q 'REG_DWORD' || fail "the uninstall entry has no EstimatedSize"
"$wine_run" --stop "$setup"
if grep -q 'Uninstall\\\\KelvraAdmin\]' "$prefix/system.reg"; then
    fail "an uninstall entry for every user, which needs an administrator"
fi

# LEIA-ME's command lines for kelvra-welcome.exe as a user runs them: in
# a prompt of a folder of the user's own, not the program's, the program
# found through the PATH, from a .bat. Each must succeed, on a server
# folder of its own. The .bat is in the console's code page (850), as
# Notepad's "ANSI" would not be: Wine's cmd reads a .bat in it whatever
# chcp says, where Windows' cmd follows chcp 65001 as LEIA-ME tells.
drive_c=$prefix/drive_c
install -m 755 "$build/tools/kelvra-make-sample.exe" "$drive_c/kelvra-make-sample.exe"
commands=$(sed 's/\r$//' "$installed/LEIA-ME.txt" | sed -n 's/^ \{2,\}\(kelvra-welcome\.exe .*\)$/\1/p')
[ "$(printf '%s\n' "$commands" | wc -l)" -ge 8 ] || fail "LEIA-ME shows too few commands: $commands"
# The examples of set's and show's help, as cmd runs them printed: in the
# folder the examples without -C work in, which is the one they name.
examples=$(for command in set show; do in_prefix "$folder\\kelvra-welcome.exe" "$command" '/?'; done |
    tr -d '\r' | sed -n 's/^  \(kelvra-welcome .*\)$/\1/p')
[ "$(printf '%s\n' "$examples" | wc -l)" -ge 5 ] || fail "the help shows too few examples: $examples"
examples_folder=$(printf '%s\n' "$examples" | sed -n 's/.* -C "\([^"]*\)".*/\1/p' | head -n 1)
[ -n "$examples_folder" ] || fail "no example of the help names a folder: $examples"
{
    printf 'if not exist C:\\quake\\qw mkdir C:\\quake\\qw\r\n'
    printf 'del /q C:\\quake\\qw\\qwprogs.dat* 2>nul\r\n'
    # Wine's cmd runs what follows "||" whatever the status: each checked on
    # a line of its own.
    printf 'C:\\kelvra-make-sample.exe C:\\quake\\qw >nul\r\nif errorlevel 1 exit /b 1\r\n'
    printf 'cd /d %%USERPROFILE%%\r\n'
    run_each() {
        printf '%s\n' "$1" | while IFS= read -r line; do
            case "$line" in
                *'>'*) printf '%s\r\nif errorlevel 1 exit /b 1\r\n' "$line" ;;
                *) printf '%s >nul\r\nif errorlevel 1 exit /b 1\r\n' "$line" ;;
            esac
        done
    }
    run_each "$commands"
    printf 'if not exist "%s" mkdir "%s"\r\n' "$examples_folder" "$examples_folder"
    printf 'del /q "%s\\qwprogs.dat*" 2>nul\r\n' "$examples_folder"
    printf 'C:\\kelvra-make-sample.exe "%s" >nul\r\nif errorlevel 1 exit /b 1\r\n' "$examples_folder"
    printf 'cd /d "%s"\r\n' "$examples_folder"
    run_each "$examples"
} | iconv -f UTF-8 -t CP850 >"$drive_c/leia-me.bat"
in_prefix 'C:\windows\system32\cmd.exe' /c 'C:\leia-me.bat' >/dev/null 2>&1 ||
    fail "a command of LEIA-ME or of the help failed, run from a .bat: $(cat "$drive_c/leia-me.bat")"
ls "$drive_c/quake/qw" | grep -qx 'qwprogs.dat.~1~' || fail "LEIA-ME's set --backup made no backup"
# A .bat saved by Notepad as "ANSI", which cmd reads in the console's code
# page, 850 on a Brazilian Windows: "Olá, ação" reaches the program as
# "Olß, aþÒo", and is written so, with a warning.
printf 'kelvra-welcome.exe -C C:\\quake\\qw set "Olá, ação" 2>C:\\ansi.txt\r\n' |
    iconv -f UTF-8 -t CP1252 >"$drive_c/ansi.bat"
env LC_ALL=pt_BR.UTF-8 "$wine_run" --in "$build" 'C:\windows\system32\cmd.exe' /c 'C:\ansi.bat' >/dev/null 2>&1 ||
    fail "the ANSI .bat failed: $(cat "$drive_c/ansi.txt")"
grep -qF 'escrito em Windows-1252 e lido como a p' "$drive_c/ansi.txt" ||
    fail "the ANSI .bat's line was not warned of: $(cat "$drive_c/ansi.txt")"

# The installed window, running. The windows of the program, the installer
# and their questions all have "Kelvra Admin" in their titles.
listed() { xdotool search --onlyvisible --name 'Kelvra Admin' 2>/dev/null | sort || true; }
seen=""
# The windows are Wine's own, not the window manager's (wine-run leaves
# them unmanaged): Wine 8 takes the keyboard to the window activated, Wine
# 10 only to the one given the X input focus. Both, for either.
focus() {
    xdotool windowactivate --sync "$1" 2>/dev/null || true
    xdotool windowfocus --sync "$1" 2>/dev/null || true
}
# Waits for a window that was not there at the last call, and activates it.
wait_for_new_window() {
    local now new
    for _ in $(seq 300); do
        now=$(listed)
        new=$(comm -13 <(printf '%s\n' "$seen" | sed '/^$/d') <(printf '%s\n' "$now" | sed '/^$/d') | head -n 1)
        if [ -n "$new" ]; then
            seen=$now
            newest=$new
            sleep 0.5
            focus "$new"
            return 0
        fi
        sleep 0.1
    done
    fail "waited for a new window named Kelvra Admin ($1)"
}
close_window() {
    in_prefix 'C:\windows\system32\taskkill.exe' /F /IM kelvra-admin.exe >/dev/null 2>&1 || true
    for _ in $(seq 100); do
        [ "$(listed | wc -l)" -lt "$(printf '%s\n' "$seen" | sed '/^$/d' | wc -l)" ] && break
        sleep 0.1
    done
    seen=$(listed)
}
# Waits for the installation's folder to go, ten seconds at most.
wait_gone() {
    for _ in $(seq 100); do
        [ -e "$installed" ] || return 0
        sleep 0.1
    done
}
# Waits for PID to end, a minute at most, and sets status to its status.
wait_for_end() {
    for _ in $(seq 600); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$1" 2>/dev/null && fail "$2 still ran after a minute"
    status=0
    wait "$1" || status=$?
}
in_prefix "$folder\\kelvra-admin.exe" >/dev/null 2>&1 &
pids+=($!)
wait_for_new_window "the installed window"
# The uninstaller run in place (_?=), so that its status is its own: as the
# list of programs starts it, it copies itself away and returns at once.
# "_?=" must come last, and unquoted: given word by word, Wine quotes none.
read -ra in_place <<<"_?=$folder"

status=0
"$wine_run" "$setup" /S || status=$?
[ "$status" -eq 2 ] || fail "a silent install over the running window ended with status $status"
quiet_uninstall
[ "$status" -eq 2 ] || fail "the registered silent uninstall under the running window ended with status $status"
[ -f "$installed/kelvra-admin.exe" ] && [ -f "$shortcut" ] || fail "the refused uninstall removed files"
[ "$(registry_path)" = "C:\\outro;C:\\mais;$folder" ] || fail "the refused uninstall changed PATH"

# Starts the installer with its pages, and presses Enter on the welcome,
# licence, components and folder ("Instalar") pages; setup_pid is its.
install_through_the_pages() {
    "$wine_run" "$setup" >/dev/null 2>&1 &
    setup_pid=$!
    pids+=("$setup_pid")
    wait_for_new_window "the installer"
    for _ in 1 2 3 4; do
        sleep 1
        xdotool key Return
    done
}

# Asked, "Cancelar" (Escape) at the question: nothing is installed over it.
install_through_the_pages
wait_for_new_window "the installer's question"
xdotool key Escape
wait_for_end "$setup_pid" "the installer answered Cancelar"
[ "$status" -eq 2 ] || fail "the installer answered Cancelar ended with status $status"
entry_there || fail "the cancelled install took the uninstall entry away"

# Starts the uninstaller in place, with its pages, and presses
# "Desinstalar"; uninstall_pid is its.
uninstall_through_the_pages() {
    seen=$(listed)
    in_prefix "$folder\\uninstall.exe" "${in_place[@]}" >/dev/null 2>&1 &
    uninstall_pid=$!
    pids+=("$uninstall_pid")
    wait_for_new_window "the uninstaller"
    sleep 1
    xdotool key Return # "Desinstalar"
}

# The uninstaller asked: its question, the window closed, "Repetir".
uninstall_through_the_pages
wait_for_new_window "the uninstaller's question"
question=$newest
close_window
focus "$question"
sleep 0.5
xdotool key Return # "Repetir"
for _ in $(seq 300); do
    [ -e "$installed/kelvra-admin.exe" ] || break
    sleep 0.1
done
sleep 1
xdotool key Return # "Fechar"
wait_for_end "$uninstall_pid" "the uninstaller answered Repetir"
[ "$status" -eq 0 ] || fail "the uninstaller answered Repetir ended with status $status"
# Run in place, a copy of it removes its file and the folder once it has
# ended: nothing of the installation stays.
wait_gone
[ ! -e "$installed" ] || fail "the uninstaller left $(ls "$installed" | tr '\n' ' ')"
[ ! -e "$shortcut" ] || fail "the uninstaller left the shortcut"
[ "$(registry_path)" = 'C:\outro;C:\mais' ] || fail "PATH after the uninstall: $(registry_path)"
if entry_there; then
    fail "the uninstaller left its entry"
fi

# /NOPATH, and the registered silent uninstall: its status is 0 once
# everything is gone.
"$wine_run" "$setup" /S /NOPATH
[ "$(registry_path)" = 'C:\outro;C:\mais' ] || fail "PATH after an install with /NOPATH: $(registry_path)"
quiet_uninstall
[ "$status" -eq 0 ] || fail "the registered silent uninstall ended with status $status"
wait_gone
[ ! -e "$installed" ] || fail "the silent uninstall left $(ls "$installed" | tr '\n' ' ')"
[ ! -e "$shortcut" ] || fail "the uninstaller left the shortcut"
entry_there && fail "the uninstaller left its entry"
[ "$(registry_path)" = 'C:\outro;C:\mais' ] || fail "PATH after the last uninstall: $(registry_path)"

# Long user PATHs, as NSIS's own 1,024-character strings would cut them:
# set through a .reg file (reg.exe's command line is too short for the
# longest), REG_EXPAND_SZ with %…% entries.
set_path() {
    python3 - "$1" "$drive_c/path.reg" <<'PYTHON'
import sys
length, out = int(sys.argv[1]), sys.argv[2]
value, entry = "", 0
while len(value) < length:
    value += ("%USERPROFILE%\\ferramentas\\" if entry % 2 == 0 else "C:\\Programas\\outro") + str(entry) + ";"
    entry += 1
value = value[:length].rstrip(";")
value += "x" * (length - len(value))
data = ",".join("%02x" % b for b in (value + "\0").encode("utf-16-le"))
text = 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Environment]\r\n"Path"=hex(2):' + data + "\r\n"
open(out, "wb").write(b"\xff\xfe" + text.encode("utf-16-le"))
open(out + ".value", "w").write(value)
PYTHON
    in_prefix 'C:\windows\regedit.exe' /s 'C:\path.reg'
    [ "$(registry_path)" = "$(cat "$drive_c/path.reg.value")" ] || fail "could not set a PATH of $1 characters"
}
path_as_set() { cat "$drive_c/path.reg.value"; }
for length in 1000 1023 1024 2000 8000; do
    set_path "$length"
    status=0
    "$wine_run" "$setup" /S || status=$?
    [ "$status" -eq 0 ] || fail "the silent install over a PATH of $length characters ended with status $status"
    [ "$(registry_path)" = "$(path_as_set);$folder" ] ||
        fail "PATH of $length characters after the install: $(registry_path | cut -c1-200)…"
    [ "$(registry_path_type)" = REG_EXPAND_SZ ] || fail "the install made PATH $(registry_path_type)"
    quiet_uninstall
    [ "$status" -eq 0 ] || fail "the silent uninstall over a PATH of $length characters ended with status $status"
    [ "$(registry_path)" = "$(path_as_set)" ] ||
        fail "PATH of $length characters after the uninstall: $(registry_path | cut -c1-200)…"
    [ "$(registry_path_type)" = REG_EXPAND_SZ ] || fail "the uninstall made PATH $(registry_path_type)"
done

# Through the pages, over a PATH of 2,000 characters: Enter on each page,
# the finish page's program and LEIA-ME closed after.
set_path 2000
seen=$(listed)
install_through_the_pages
for _ in $(seq 300); do
    [ -e "$installed/uninstall.exe" ] && break
    sleep 0.1
done
sleep 2
xdotool key Return # "Terminar"
wait_for_end "$setup_pid" "the installer through its pages"
[ "$status" -eq 0 ] || fail "the installer through its pages ended with status $status"
for program in kelvra-admin.exe notepad.exe; do
    in_prefix 'C:\windows\system32\taskkill.exe' /F /IM "$program" >/dev/null 2>&1 || true
done
[ "$(registry_path)" = "$(path_as_set);$folder" ] ||
    fail "PATH after the install through the pages: $(registry_path | cut -c1-200)…"
uninstall_through_the_pages
for _ in $(seq 300); do
    [ -e "$installed" ] || break
    sleep 0.1
done
sleep 1
xdotool key Return # "Fechar"
wait_for_end "$uninstall_pid" "the uninstaller through its pages"
[ "$status" -eq 0 ] || fail "the uninstaller through its pages ended with status $status"
[ "$(registry_path)" = "$(path_as_set)" ] ||
    fail "PATH after the uninstall through the pages: $(registry_path | cut -c1-200)…"

# A PATH that Windows could not take with the folder added: left as it is,
# the install done, status 3.
set_path 32760
status=0
"$wine_run" "$setup" /S || status=$?
[ "$status" -eq 3 ] || fail "the install over a PATH too long to take the folder ended with status $status"
[ -f "$installed/kelvra-welcome.exe" ] || fail "the install over a PATH too long installed nothing"
[ "$(registry_path)" = "$(path_as_set)" ] || fail "the install changed a PATH too long to take the folder"
quiet_uninstall
[ "$status" -eq 0 ] || fail "the uninstall after a PATH too long ended with status $status"
[ "$(registry_path)" = "$(path_as_set)" ] || fail "the uninstall changed a PATH it had not changed"
"$wine_run" --stop "$setup"
echo "installer.sh: installed for $user alone with its shortcut, entry and PATH (1,000 to 8,000 characters kept whole); refused while the window ran; removed"
