#!/usr/bin/env bash
# Makes the packages twice from the committed HEAD, exactly as the README
# says, in two clones that differ in all that must not matter: the folder
# (and its depth), the time (the second runs days ahead, under faketime), the
# time zone, the umask and the locale. Every package and SHA256SUMS must come
# out the same, byte for byte; where one differs, diffoscope shows how.
#
# Usage: tools/check-reproducible.sh
#   needs: git, faketime, diffoscope, the package workflows' tools;
#   the fr_FR.UTF-8 locale where there is one, else C.UTF-8
set -euo pipefail
# shellcheck source=tools/common.sh
source "$(dirname "$0")/common.sh"
cd "$project_root"
work=$PWD/build/reproducible
rm -rf "$work"
mkdir -p "$work"

other_locale=C.UTF-8
if locale -a | grep -qix 'fr_FR.utf-\?8'; then
    other_locale=fr_FR.UTF-8
fi

# Clones HEAD into FOLDER and runs the README's package commands there with
# the given umask, time zone, locale and command prefix.
build() {  # FOLDER UMASK TZ LOCALE [PREFIX...]
    local folder=$1 mask=$2 zone=$3 lang=$4
    shift 4
    git clone --quiet --no-hardlinks "$project_root" "$folder"
    echo "$folder: umask $mask, TZ=$zone, LC_ALL=$lang${*:+, $*}"
    (
        cd "$folder"
        umask "$mask"
        export TZ=$zone LC_ALL=$lang
        quietly "$folder.log" "$@" bash -c \
            'cmake --workflow --preset package && cmake --workflow --preset package-windows'
    )
}

first=$work/a/slice_demo
second=$work/b/elsewhere/deeper/slice_demo
build "$first" 022 UTC C
build "$second" 077 Pacific/Kiritimati "$other_locale" faketime -f '+17d'

status=0
mapfile -t made < <(cd "$first/build/packages" && { compgen -G 'slice*' || true; })
[ "${#made[@]}" -eq 3 ] || fail "expected 3 packages, found: ${made[*]:-none}"
for name in SHA256SUMS "${made[@]}"; do
    if cmp -s "$first/build/packages/$name" "$second/build/packages/$name"; then
        echo "same: $(sha256sum "$first/build/packages/$name" | cut -c1-64)  $name"
    else
        echo "DIFFERENT: $name" >&2
        diffoscope "$first/build/packages/$name" "$second/build/packages/$name" >&2 || true
        status=1
    fi
done
[ "$status" -eq 0 ] || fail "the two builds differ"
echo "ok: HEAD $(git rev-parse --short HEAD) gives the same packages, byte for byte"
