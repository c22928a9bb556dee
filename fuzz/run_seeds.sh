#!/bin/sh
# Runs every fuzz target once over its seed corpus (fuzz/corpus/NAME/ for NAME_fuzz), as CI
# does: each seed is executed once and nothing new is generated. Fails when a target is missing
# or any seed crashes, leaks or trips a sanitizer.
#
# usage: fuzz/run_seeds.sh [BUILD_DIR]   (default: build-fuzz; its fuzz/ holds the targets)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build-fuzz}
status=0
for source in "$here"/*_fuzz.cpp; do
    name=$(basename "$source" .cpp)
    target="$build/fuzz/$name"
    corpus="$here/corpus/${name%_fuzz}"
    if [ ! -x "$target" ]; then
        echo "missing: $target" >&2
        status=1
        continue
    fi
    if [ ! -d "$corpus" ]; then
        echo "no seeds for $name: $corpus" >&2
        status=1
        continue
    fi
    echo "== $name over $(ls "$corpus" | wc -l) seeds"
    if ! "$target" -runs=0 "$corpus"; then
        echo "FAILED: $name" >&2
        status=1
    fi
done
exit $status
