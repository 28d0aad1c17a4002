#!/usr/bin/env bash
# reprotest builds a clean clone of HEAD twice, exactly as the README says
# (both package workflows), the second time in another folder, days ahead
# (faketime), in another time zone, umask and locale, as another user with
# another HOME, PATH and environment, on disorderfs, which lists each
# folder's files in a shuffled order. Every package, its .sha256 and
# SHA256SUMS must be the same, byte for byte; where one differs, reprotest
# shows diffoscope's report.
#
# reprotest's other umask is 0002, which takes no one's right to read. So
# first every package is packed again from the checkout's builds under
# umask 022, 077 and 027, and each must be the same as the 022 one. Packing
# is where the umask can reach a package: install() gives every file its
# mode, whatever mode the build left it with, while the folders are made as
# it stages them. (The source archive's modes are git's: tar.umask.)
#
# Usage: tools/check-reproducible.sh [umask|reprotest]
#   (one part alone; both unless told: the reprotest part builds its own
#   clone and needs no build of the checkout, so CI starts it first)
#   after: the package workflows (package, package-windows, package-web),
#   for the umask part
#   needs: root (the second build runs as another user, through sudo; the
#   user slice-reprotest is made if missing), git, reprotest, diffoscope,
#   faketime, disorderfs (and FUSE), sudo, the et_EE.UTF-8 locale where there
#   is one, and the package workflows' tools
set -euo pipefail
# shellcheck source=tools/common.sh
source "$(dirname "$0")/common.sh"
cd "$project_root"
part=${1:-both}
case $part in
umask | reprotest | both) ;;
*) fail "no part '$part': umask or reprotest (both when none is named)" ;;
esac
# A folder for each part, so that the two may run at once.
work=$PWD/build/reproducible/$part
rm -rf "$work"
mkdir -p "$work"

# Packs every package again under each umask, from the package workflows'
# builds: the same bytes as under 022.
check_umask() {
    for preset in linux windows web; do
        for umask in 022 077 027; do
            log=$work/cpack-$preset-$umask.log
            (umask "$umask" && exec cpack --preset "$preset" -B "$work/umask-$umask") >"$log" 2>&1 || {
                cat "$log" >&2
                fail "cpack --preset $preset under umask $umask (after the package workflows)"
            }
        done
    done
    mapfile -t packages < <(cd "$work/umask-022" && ls -- *.tar.gz *.deb *.zip)
    [ "${#packages[@]}" -eq 4 ] || fail "expected four packages, packed: ${packages[*]:-none}"
    for umask in 077 027; do
        for package in "${packages[@]}"; do
            cmp -s "$work/umask-022/$package" "$work/umask-$umask/$package" || {
                diffoscope "$work/umask-022/$package" "$work/umask-$umask/$package" || true
                fail "$package packed under umask $umask differs from the one packed under 022 (diffoscope's report above)"
            }
        done
        echo "ok: under umask $umask, the same ${packages[*]} as under 022"
    done
    rm -rf "$work"/umask-*
}

# reprotest: a clean clone of HEAD built twice, the second time varied.
check_reprotest() {
    [ "$(id -u)" -eq 0 ] || fail "needs root: the second build runs as another user"
    builder=slice-reprotest
    if ! id "$builder" >/dev/null 2>&1; then
        useradd --system --user-group --no-create-home --shell /usr/sbin/nologin "$builder"
    fi

    # disorderfs runs as that user too: /dev/fuse gets the mode Debian's udev
    # gives it (0666), which a container may not have.
    chmod 0666 /dev/fuse

    # reprotest 0.7.23 calls `sudo -h localhost ...`, which sudo 1.9.13 and
    # later refuse ("a remote host may only be specified when listing"): a sudo
    # first on PATH drops that option.
    mkdir -p "$work/bin"
    cat >"$work/bin/sudo" <<'SHIM'
#!/bin/sh
[ "$1" = -h ] && [ "$2" = localhost ] && shift 2
exec /usr/bin/sudo "$@"
SHIM
    chmod +x "$work/bin/sudo"
    export PATH="$work/bin:$PATH"

    # A clean clone: the checkout's own build folders hold wine prefixes of
    # hundreds of MB, which reprotest would copy for each build.
    git clone --quiet --no-hardlinks "$project_root" "$work/clone"
    # The page's scripts are minified by the terser npm ci pins, where the
    # checkout has it, as the page that ships is: both builds take it.
    if [ -d "$project_root/node_modules/terser" ]; then
        cp -a "$project_root/node_modules" "$work/clone/"
    fi
    echo "HEAD $(git rev-parse --short HEAD), built twice by reprotest"

    # The kernel, CPU-count, ASLR and host-name variations are left out: the
    # compilers do not read them, and the last needs a namespace per build.
    variations=-all,+build_path,+time,+timezone,+umask,+locales,+user_group,+home,+fileordering,+exec_path,+environment
    build='{ cmake --workflow --preset package && cmake --workflow --preset package-windows && cmake --workflow --preset package-web; } >build.log 2>&1 || { cat build.log; exit 1; }'
    reprotest --verbosity 1 --store-dir "$work/out" --min-cpus 2 \
        --variations="$variations" --vary="user_group.available+=$builder:$builder" \
        --vary=locales.locale+=et_EE.UTF-8 \
        --source-root "$work/clone" "$build" \
        'build/packages/*.tar.gz build/packages/*.deb build/packages/*.zip build/packages/*.sha256 build/packages/SHA256SUMS' \
        || fail "the two builds differ (diffoscope's report above; both builds' files in $work/out)"
    echo "ok: HEAD $(git rev-parse --short HEAD) gives the same packages, byte for byte"
    ls "$work/out"
}

[ "$part" = reprotest ] || check_umask
[ "$part" = umask ] || check_reprotest
