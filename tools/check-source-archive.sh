#!/usr/bin/env bash
# The source archive builds, as a from-source builder or a distribution
# would take it, to the very packages the git checkout made: it is unpacked
# in a folder with no .git above it, the package workflows run there with
# no network (where run as root), and the .tar.gz, .deb and the two .zip
# files must be the same, byte for byte, as those in build/packages. The archive's date
# file must hold the date of the commit it was made from.
#
# Usage: tools/check-source-archive.sh
#   after: cmake --workflow --preset package
#          cmake --workflow --preset package-windows
#          cmake --workflow --preset package-web
#   and, where the page was built with the pinned minifier, npm ci (whose
#   cache the archive's build takes it from)
#   needs: git, and the package workflows' tools; unshare (util-linux) and
#   root to build offline
set -euo pipefail
# shellcheck source=tools/common.sh
source "$(dirname "$0")/common.sh"
cd "$project_root"
packages=$PWD/build/packages
mapfile -t archives < <(compgen -G "$packages/slice_demo-*-source.tar.gz" || true)
[ "${#archives[@]}" -eq 1 ] || fail "expected one $packages/slice_demo-*-source.tar.gz, found: ${archives[*]:-none}"
archive=${archives[0]}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# git archive names the commit in the archive's header (read alone: gzip
# may end on a closed pipe).
commit=$(git get-tar-commit-id < <(gzip -dc "$archive" 2>/dev/null)) || fail "$archive names no commit"
tar -xzf "$archive" -C "$work"
sources=$(echo "$work"/*-source)
if [ ! -d "$sources" ] || [ -e "$sources/.git" ]; then
    fail "$archive does not unpack to one folder of sources"
fi
recorded=$(cat "$sources/cmake/source_date_epoch.txt")
[ "$recorded" = "$(git log -1 --format=%ct "$commit")" ] ||
    fail "the archive records the date '$recorded', not that of its commit ${commit:0:7}"
echo "$(basename "$archive") ($(sha256sum "$archive" | cut -c1-64)): commit ${commit:0:7}, dated $recorded"

offline=()
if [ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null; then
    offline=(unshare --net)
fi
# The page's scripts are minified by the terser that npm ci pins, where the
# checkout has it: a builder of the archive runs npm ci as well, which the
# cache that the checkout's npm ci filled serves with no network.
setup=true
if [ -d node_modules/terser ]; then
    setup='npm ci --offline --ignore-scripts --no-audit --no-fund'
fi
echo "building it in $sources${offline[*]:+, with no network}"
(cd "$sources" && quietly "$work/build.log" "${offline[@]}" bash -c "$setup"' &&
    cmake --workflow --preset package && cmake --workflow --preset package-windows &&
        cmake --workflow --preset package-web')

status=0
for name in slice_demo-*-Linux.tar.gz slice-demo_*.deb slice_demo-*-win64.zip slice_demo-*-web.zip; do
    mapfile -t made < <(cd "$sources/build/packages" && { compgen -G "$name" || true; })
    [ "${#made[@]}" -eq 1 ] || fail "the archive's build made no single $name: ${made[*]:-none}"
    if cmp -s "$sources/build/packages/${made[0]}" "$packages/${made[0]}"; then
        echo "same: $(sha256sum "$packages/${made[0]}" | cut -c1-64)  ${made[0]}"
    else
        echo "DIFFERENT: ${made[0]}" >&2
        diffoscope "$packages/${made[0]}" "$sources/build/packages/${made[0]}" >&2 || true
        status=1
    fi
done
[ "$status" -eq 0 ] || fail "the source archive builds other packages than the checkout"
echo "ok: the source archive of ${commit:0:7} builds, with no git, the same packages as the checkout"
