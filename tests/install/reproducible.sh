#!/bin/sh
# Two build trees of the same sources (in different folders, with the same options that touch
# the program, the same SOURCE_DATE_EPOCH) install the same bytes: every installed file is
# compared, links by their target.
#
#   tests/install/reproducible.sh BUILD_A BUILD_B
set -eu
work=$(mktemp -d "${TMPDIR:-/tmp}/zanto-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT
for side in a b; do
    [ "$side" = a ] && build=$1 || build=$2
    DESTDIR="$work/$side" cmake --install "$build" --prefix /usr >/dev/null
    (cd "$work/$side" && find . \( -type f -o -type l \) | LC_ALL=C sort | while read -r file; do
        if [ -L "$file" ]; then echo "$file -> $(readlink "$file")"; else sha256sum "$file"; fi
    done) > "$work/$side.sums"
done
if ! diff "$work/a.sums" "$work/b.sums"; then
    echo "reproducible: $1 and $2 install different files (above)" >&2
    exit 1
fi
echo "reproducible: $1 and $2 install the same $(wc -l < "$work/a.sums") files"
