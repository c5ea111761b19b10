#!/usr/bin/env bash
# Runs ./test as CI runs it (as root, CI=true, no display, no input) on Debian 13
# "trixie", in a chroot made once with mmdebstrap from the mirror this machine's apt
# uses and kept outside the tree for later runs. The current commit (HEAD) is what
# runs: uncommitted changes are not part of it. Exits with ./test's status.
#
#   sudo tools/test-on-debian13.sh
#
# ZELVORA_DEBIAN13_CACHE names the cache folder (default /var/cache/zelvora/debian13):
# root/ is the chroot, ccache/ the compiler cache its builds share.
set -euo pipefail
repo=$(git -C "$(dirname "$(readlink -f "$0")")" rev-parse --show-toplevel)
source "$repo/tools/packages.sh"

if [ "$(id -u)" -ne 0 ]; then
    echo "test-on-debian13: needs root (chroot, mount)" >&2
    exit 2
fi

cache=${ZELVORA_DEBIAN13_CACHE:-/var/cache/zelvora/debian13}
root=$cache/root
commit=$(git -C "$repo" rev-parse HEAD)

# The first source of the host's own release; security and update suites are left out.
host_mirror() {
    local codename file
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    local files=()
    shopt -s nullglob
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] && files+=("$file")
    done
    awk -v codename="$codename" '
        /^deb[ \t]/ && $3 == codename { print $2; exit }
        /^[ \t]*$/ { uris = ""; suites = "" }
        /^URIs:/ { uris = $2 }
        /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == codename) suites = 1 }
        uris != "" && suites { print uris; exit }
    ' "${files[@]}"
}

make_chroot() {
    local mirror
    mirror=$(host_mirror)
    if [ -z "$mirror" ]; then
        echo "test-on-debian13: no Debian mirror found in /etc/apt/sources.list*" >&2
        exit 2
    fi
    echo "Making the Debian 13 chroot in $root from $mirror"
    # Made beside its final place, so an interrupted run leaves no half chroot to reuse.
    rm -rf "$root.new"
    local packages
    packages=$(
        IFS=,
        echo "${ZELVORA_BUILD_PACKAGES[*]},${ZELVORA_TEST_PACKAGES[*]},ccache,git,ca-certificates"
    )
    mmdebstrap --variant=apt --include="$packages" trixie "$root.new" "deb $mirror trixie main"
    mv "$root.new" "$root"
}

mounted=()
unmount_all() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" || umount -l "${mounted[i]}" || true
    done
    mounted=()
}
trap unmount_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

mount_in_chroot() { # <mount arguments...> <target inside the chroot>
    local target=$root${*: -1}
    mkdir -p "$target"
    mount "${@:1:$#-1}" "$target"
    mounted+=("$target")
}

mkdir -p "$cache/ccache"
if [ ! -d "$root" ]; then
    make_chroot
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"

mount_in_chroot -t proc proc /proc
mount_in_chroot -t sysfs sysfs /sys
mount_in_chroot --bind /dev /dev
mount_in_chroot --bind /dev/pts /dev/pts
mount_in_chroot -t tmpfs -o mode=1777 shm /dev/shm
mount_in_chroot --bind "$cache/ccache" /root/.ccache

in_chroot() {
    chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
        LANG=C.UTF-8 "$@" </dev/null
}

in_chroot apt-get update -q

# A fresh clone in the same place each time, so ccache finds the last run's objects.
rm -rf "$root/root/zelvora"
git clone -q --no-local "$repo" "$root/root/zelvora"
git -C "$root/root/zelvora" checkout -q --detach "$commit"
echo "Running ./test of $commit on Debian 13"

status=0
in_chroot CI=true CCACHE_DIR=/root/.ccache /bin/bash -c 'cd /root/zelvora && ./test' || status=$?
echo "test-on-debian13: ./test exited with $status"
exit "$status"
