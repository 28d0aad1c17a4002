#!/usr/bin/env bash
# Follows the README word for word on a fresh machine: a minimal Debian 12
# root made by debootstrap. First, while the root is pristine, it installs
# the .deb, runs slice_demo from PATH and removes the package, which must
# leave nothing behind. Then it clones this checkout's committed HEAD, builds
# and installs it as a packager would (a plain configure, offline, with no
# GoogleTest), installs the README's apt line and runs the README's two
# commands there.
#
# Usage: tools/fresh-root-proof.sh [PACKAGE.deb]
#   (default: the one in build/packages, from cmake --workflow --preset package)
# Needs root, debootstrap and git, and Debian's package mirror.
set -euo pipefail
# shellcheck source=tools/common.sh
source "$(dirname "$0")/common.sh"
cd "$project_root"
source_dir=$PWD
root=$source_dir/build/fresh-root
mirror=http://deb.debian.org/debian
expected=$source_dir/tests/e2e/expected_output.txt

if [ $# -ge 1 ]; then
    deb=$1
else
    mapfile -t debs < <(compgen -G 'build/packages/slice-demo_*.deb' || true)
    if [ "${#debs[@]}" -ne 1 ]; then
        fail "expected one build/packages/slice-demo_*.deb, found: ${debs[*]:-none}"
    fi
    deb=${debs[0]}
fi

# The README's own lines: its apt line (run as root here, so without sudo)
# and its two commands.
apt_line=$(sed -n 's/^ *sudo apt-get update && sudo apt-get install/apt-get update \&\& apt-get install/p' README.md)
run_command=$(grep -m1 '^cmake --workflow --preset release' README.md || true)
test_command=$(grep -m1 '^cmake --workflow --preset test' README.md || true)
if [ -z "$apt_line" ] || [ "$(wc -l <<<"$apt_line")" -ne 1 ]; then
    fail "README.md has no single apt line"
fi
if [ -z "$run_command" ] || [ -z "$test_command" ]; then
    fail "README.md lacks its run or test command"
fi

# /proc and /dev are bound into the root while it is used, and unbound on
# every way out, before anything under the root may be removed.
unmount_all() {
    local mount
    for mount in "$root/dev" "$root/proc"; do
        if mountpoint -q "$mount"; then
            umount "$mount" || umount -l "$mount"
        fi
    done
}
trap unmount_all EXIT
trap 'exit 130' INT TERM

# The clean environment of a new root login.
login=(/usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb DEBIAN_FRONTEND=noninteractive
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)

# Runs a shell command in the root as a new root login would: in the home
# folder, with no standard input.
in_root() {
    chroot "$root" "${login[@]}" /bin/bash -c "cd && $1" </dev/null
}

# Runs PROGRAM in the root and checks it as the end-to-end tests check the
# build's own: exactly the expected bytes (slice_demo's, unless EXPECTED is
# given), nothing on standard error, exit 0.
check_in_root() {  # PROGRAM [EXPECTED]
    check_program_output "${2:-$expected}" "$source_dir/build" chroot "$root" "${login[@]}" "$1"
}
explained=$source_dir/docs/explain/demo_run.txt

started=$(date +%s)
step() { echo "== $(($(date +%s) - started)) s: $*"; }

step "a minimal Debian 12 root in $root"
unmount_all
rm -rf --one-file-system "$root"
mkdir -p "$root"
quietly "$root.log" debootstrap --variant=minbase bookworm "$root" "$mirror"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount --bind /proc "$root/proc"
mount --bind /dev "$root/dev"

step "the .deb: install, run from PATH, remove"
# Everything but the package manager's own records and logs, before and after.
list_files() {
    in_root "find / -xdev \\( -path /var/lib/dpkg -o -path /var/log -o -path /var/cache -o -path /tmp \\) -prune -o -print | sort"
}
list_files >"$root.before"
cp "$deb" "$root/tmp/"
in_root "dpkg -i /tmp/$(basename "$deb")"
[ "$(in_root 'command -v slice_demo')" = /usr/bin/slice_demo ] || fail "slice_demo is not on PATH as /usr/bin/slice_demo"
check_in_root slice_demo || fail "slice_demo from the .deb"
check_in_root slice_explain "$explained" || fail "slice_explain from the .deb"
in_root "dpkg -r slice-demo"
rm "$root/tmp/$(basename "$deb")"
list_files >"$root.after"
diff "$root.before" "$root.after" || fail "removing the .deb left the files above changed"
status=$(in_root "dpkg-query -W -f='\${db:Status-Status}' slice-demo 2>/dev/null || true")
[ -z "$status" ] || [ "$status" = not-installed ] || fail "dpkg records slice-demo as $status"
echo "ok: the .deb installs, runs from PATH and is removed without a trace"

step "a clone of HEAD ($(git rev-parse --short HEAD)); uncommitted changes are not in it"
git clone --quiet --no-hardlinks "$source_dir" "$root/root/slice_demo"

# As a packager or a from-source installer builds it: a plain configure, with
# no GoogleTest installed and no network (unshare -n), and once more with the
# libraries shared, as some packagers configure by default. The installed
# program must run either way. (Built in parallel, as packagers build: make
# alone builds one file at a time.)
step "a plain configure, build and install, offline and without GoogleTest; then with BUILD_SHARED_LIBS=ON"
in_root "apt-get update -q && apt-get install -y -q --no-install-recommends cmake make g++" >"$root.plain.log"
for options in "" "-DBUILD_SHARED_LIBS=ON"; do
    unshare --net chroot "$root" "${login[@]}" /bin/bash -c "cd /root/slice_demo && rm -rf build-plain /tmp/plain &&
        cmake -S . -B build-plain $options && cmake --build build-plain --parallel ${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)} && cmake --install build-plain --prefix /tmp/plain" \
        </dev/null >>"$root.plain.log" 2>&1 || { cat "$root.plain.log"; fail "the plain build ${options:-with no options}"; }
    check_in_root /tmp/plain/bin/slice_demo || fail "slice_demo installed by the plain build ${options:-with no options}"
    check_in_root /tmp/plain/bin/slice_explain "$explained" ||
        fail "slice_explain installed by the plain build ${options:-with no options}"
done
echo "ok: built, installed and run with no GoogleTest and no network, with static and with shared libraries"

step "the README's apt line: $apt_line"
in_root "$apt_line"

step "the README's run command: $run_command"
in_root "cd slice_demo && $run_command" | tee "$root.run"
check_in_root /root/slice_demo/build/release/demo/slice_demo || fail "the program built by the README's run command"

step "the README's test command: $test_command"
in_root "cd slice_demo && $test_command"

step "done: the README holds on a fresh Debian 12"
