#!/bin/sh
# Peak memory of --import against the pack's size and member count: ZIP packs made here with
# python's zipfile (a formation file and N members of a size, each refused at the member limit
# when it is over 16 MB), each imported into a new drive C: under /usr/bin/time. One line a
# pack: its members, its size on disk, the peak resident memory and the time.
#
#   bench/import_memory.sh PATH/TO/zanto
set -eu
zanto=$(realpath "${1:?usage: import_memory.sh PATH/TO/zanto}")
work=$(mktemp -d "${TMPDIR:-/tmp}/zanto-import-memory.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
python3 - <<'PY'
import zipfile
formation = "T\r\nC:\\WINDOWS\\ZANTO\\P\\S.WAV\r\nC:\\WINDOWS\\ZANTO\\P\\A.BMP\r\n"
for count, size in ((20, 16 * 1024 * 1024 + 1), (100, 16 * 1024 * 1024 + 1), (3, 15 * 1024 * 1024), (4000, 1000)):
    with zipfile.ZipFile('%dx%d.zip' % (count, size), 'w', zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        z.writestr('P.ZND', formation)
        for i in range(count):
            z.writestr('B%d.BMP' % i, bytes([i % 256]) * size)
PY
for pack in 20x16777217.zip 100x16777217.zip 3x15728640.zip 4000x1000.zip; do
    rm -rf c
    /usr/bin/time -o time.txt -f "%M KiB peak, %e s" "$zanto" --root=c --import "$pack" >/dev/null 2>&1 || true
    echo "$pack ($(wc -c <"$pack") bytes): $(cat time.txt | tail -n 1)"
done
