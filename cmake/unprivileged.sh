# Sourced by every script that runs something as an unprivileged user:
# cmake/wine-run (the Windows programs: Wine as root would write files
# Windows refuses to write) and the scripts that drive both programs. The
# tests' own children (tests/PosixSupport.cpp, DropRoot) become the same
# user by its numbers, which they must know before they fork.
#
# Started as root, `as_user` is the prefix that runs a command as that user
# (nobody, group nogroup, no other groups); not root, it is empty and
# commands run as the caller. Where the checkout is out of that user's reach
# (a checkout in root's home, or in any folder of mode 0700), what it runs
# is run from a copy: `reachable` copies one file, `stage_tree` a build's
# programs.
if [ "$(id -u)" -eq 0 ]; then
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
else
    as_user=()
fi

# Whether that user may read every path given.
user_can_read() {
    [ ${#as_user[@]} -eq 0 ] && return 0
    local path
    for path in "$@"; do
        "${as_user[@]}" test -r "$path" 2>/dev/null || return 1
    done
}

# reachable FILE DIR: prints a path to FILE that user can run: FILE itself,
# or a copy in DIR.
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

# stage_tree TREE STAGE PATTERN: copies TREE's files named PATTERN into
# STAGE at their paths inside TREE (again only those newer than the copy),
# STAGE readable by that user. Runs started side by side copy one at a
# time, so none starts a program still being copied.
stage_tree() {
    mkdir -p "$2"
    chmod 755 "$2"
    (
        flock 8
        cd "$1" && find . -name "$3" -print0 | xargs -0 -r cp -u --parents -t "$2"
    ) 8>"$2/.kelvra-stage.lock"
}

# Hands the folders given, and what is in them, to that user.
give_to_user() {
    [ ${#as_user[@]} -eq 0 ] || chown -R nobody:nogroup "$@"
}

# Hands the folders given to that user, not what is in them: what that
# user made there is its own already, and may be going as this runs.
give_folder_to_user() {
    [ ${#as_user[@]} -eq 0 ] || chown nobody:nogroup "$@"
}
