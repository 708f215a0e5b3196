# Sourced by the scripts that drive both programs. Started as root, they run
# the programs as an unprivileged user (Wine as root would write files
# Windows refuses to write): `as_user` is that user's prefix, empty when not
# root, and `reachable FILE DIR` prints a path to FILE that user can run:
# FILE itself, or a copy in DIR where the checkout is out of its reach (a
# checkout in root's home, or in any folder of mode 0700). The Windows
# programs go through cmake/wine-run, which does the same for them.
if [ "$(id -u)" -eq 0 ]; then
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
else
    as_user=()
fi

reachable() {
    if [ ${#as_user[@]} -eq 0 ] || "${as_user[@]}" test -x "$1" 2>/dev/null; then
        echo "$1"
        return
    fi
    mkdir -p "$2"
    chmod 755 "$2"
    cp "$1" "$2/"
    echo "$2/$(basename "$1")"
}

# Hands the folders given, and what is in them, to that user.
give_to_user() {
    [ ${#as_user[@]} -eq 0 ] || chown -R nobody:nogroup "$@"
}
