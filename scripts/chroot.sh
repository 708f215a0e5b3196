# shellcheck shell=bash
# Sourced by the check-* scripts that need a Debian system of their own:
#   new_chroot VARIANT RELEASE LOG   debootstraps a fresh one (minbase,
#                                    buildd...) into a new folder, $system,
#                                    from the mirror this machine's apt
#                                    uses, and mounts /proc, /sys (read
#                                    only), /dev/pts and /dev/shm there;
#                                    its output goes to LOG
#   in_chroot [NAME=VALUE...] COMMAND...
#                                    runs COMMAND there in a clean
#                                    environment
#   remove_chroot                    unmounts and removes it; safe to call
#                                    again, and from an EXIT trap
#   debian_mirror                    prints the Debian mirror this
#                                    machine's apt uses
# and, for the checks that build the source package there:
#   new_build_chroot RELEASE LOG PACKAGES [ARCH]
#                                    a buildd chroot (new_chroot) with the
#                                    source package of the folder PACKAGES
#                                    (scripts/package's) in /build, its
#                                    name in $dsc, ARCH added, the lists
#                                    updated, and the user "builder" whose
#                                    home does not exist (as sbuild's)
#   as_builder COMMAND...            runs COMMAND there as that user, in
#                                    /build, without network (a namespace
#                                    with only the loopback)
# Needs root.

remove_chroot() {
    [ -n "${system:-}" ] || return 0
    local mounted
    for mounted in dev/shm dev/pts sys proc; do
        ! mountpoint -q "$system/$mounted" || umount "$system/$mounted"
    done
    rm -rf "$system"
    system=
}

# The mirror this machine's own apt uses (deb822 first, then the one-line
# format), else Debian's own.
debian_mirror() {
    local mirror
    mirror=$(sed -n 's/^URIs:[[:space:]]*\([^[:space:]]*\).*/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null |
        grep -v -- '-security' | head -n 1 || true)
    if [ -z "$mirror" ] && [ -f /etc/apt/sources.list ]; then
        mirror=$(awk '$1 == "deb" && $2 !~ /-security/ { print $2; exit }' /etc/apt/sources.list)
    fi
    echo "${mirror:-http://deb.debian.org/debian}"
}

new_chroot() {
    local variant=$1 release=$2 log=$3 mirror
    mirror=$(debian_mirror)
    system=$(mktemp -d "/var/tmp/kelvra-$release-XXXXXX")
    # The chroot's / is every user's: a user made inside must enter it.
    chmod 755 "$system"
    # One chain: called as "new_chroot ... || fail", a function runs
    # without set -e.
    debootstrap --variant="$variant" "$release" "$system" "$mirror" \
        >"$log" 2>&1 &&
        mount -t proc proc "$system/proc" &&
        mount -t sysfs -o ro sysfs "$system/sys" &&
        mount -t devpts devpts "$system/dev/pts" &&
        mount -t tmpfs tmpfs "$system/dev/shm"
}

in_chroot() {
    chroot "$system" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive "$@"
}

new_build_chroot() {
    local release=$1 log=$2 packages=$3 arch=${4:-}
    dsc=$(basename "$(ls "$packages"/*.dsc)")
    new_chroot buildd "$release" "$log" || return 1
    mkdir -p "$system/build"
    cp "$packages"/*.dsc "$packages"/*.tar.xz "$system/build/"
    if [ -n "$arch" ]; then
        in_chroot dpkg --add-architecture "$arch" || return 1
    fi
    in_chroot apt-get update -q >>"$log" 2>&1 &&
        in_chroot useradd --home-dir /sbuild-nonexistent --no-create-home builder &&
        in_chroot chown -R builder /build
}

as_builder() {
    # runuser gives the user's HOME, which does not exist, as sbuild's.
    unshare --net sh -c 'ip link set lo up && exec "$@"' sh \
        chroot "$system" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 \
        runuser -u builder -- sh -c 'cd /build && exec "$@"' sh "$@"
}
