#!/usr/bin/env bash
# installer.sh BUILD_DIR: installs kelvra-admin-<version>-setup.exe of the
# Windows build silently (/S) under Wine, in a prefix of its own, as the
# unprivileged user a Windows user would be, checks that the programs, the
# texts, the Start-menu shortcut and the uninstall entry are there, then
# uninstalls it silently and checks that they are gone.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
# Wine starts in the caller's folder, which that user may not enter (a
# checkout in root's home): start where anyone may.
cd /
wine_run=$root/cmake/wine-run
export KELVRA_WINE_SESSION=installer
setup=$(ls "$build"/kelvra-admin-*-setup.exe)
trap '"$wine_run" --stop "$setup"' EXIT
fail() { echo "installer.sh: $*" >&2; exit 1; }

"$wine_run" "$setup" /S
prefix=$("$wine_run" --prefix "$build")
users=("$prefix"/drive_c/users/*/AppData/Local/Programs)
[ -d "${users[0]}" ] || fail "nothing installed in a user's own programs folder"
home=$(dirname "$(dirname "$(dirname "${users[0]}")")")
user=$(basename "$home")
installed="${users[0]}/Kelvra Admin"
for file in kelvra-admin.exe kelvra-welcome.exe LEIA-ME.txt LICENCA.txt AVISOS.txt uninstall.exe; do
    [ -f "$installed/$file" ] || fail "$file was not installed"
done
cmp "$installed/kelvra-admin.exe" "$build/win32/kelvra-admin.exe"
cmp "$installed/kelvra-welcome.exe" "$build/cli/kelvra-welcome.exe"
shortcut="$home/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Kelvra Admin.lnk"
[ -f "$shortcut" ] || fail "no Start-menu shortcut"
strings -el "$shortcut" | grep -qx -- '--ask' || fail "the shortcut does not start the window with --ask"
# The registry as the server keeps it, written out when it stops.
"$wine_run" --stop "$setup"
grep -q 'Uninstall\\\\KelvraAdmin\]' "$prefix/user.reg" || fail "no uninstall entry for the user"
if grep -q 'Uninstall\\\\KelvraAdmin\]' "$prefix/system.reg"; then
    fail "an uninstall entry for every user, which needs an administrator"
fi

# The uninstaller, as the system's list of programs starts it: it copies
# itself to the temporary folder and returns, the copy removing the
# installation; done when the folder is gone (or a minute has passed).
"$wine_run" --in "$build" "C:\\users\\$user\\AppData\\Local\\Programs\\Kelvra Admin\\uninstall.exe" /S
for _ in $(seq 600); do
    [ -e "$installed" ] || break
    sleep 0.1
done
"$wine_run" --stop "$setup"
[ ! -e "$installed" ] || fail "the uninstaller left $(ls "$installed" | tr '\n' ' ')"
[ ! -e "$shortcut" ] || fail "the uninstaller left the shortcut"
if grep -q 'Uninstall\\\\KelvraAdmin\]' "$prefix/user.reg"; then
    fail "the uninstaller left its entry"
fi
echo "installer.sh: installed for $user alone, with its shortcut and uninstall entry, and removed"
