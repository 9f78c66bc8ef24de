#!/usr/bin/env bash
# A Windows program of the project (Velquarin.exe, velquarin-drives.exe) is
# the same file, byte for byte, when built again later from a copy of the
# sources in another folder into another build folder: no build time,
# checksum drift or build path gets into it, and its PE time stamp is the
# build's time stamp (SOURCE_DATE_EPOCH).
# Usage: check-reproducible-exe.sh SOURCE_FOLDER PROGRAM.exe SOURCE_DATE_EPOCH
set -euo pipefail
source=$1 built=$2 epoch=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/velquarin-again.XXXXXX")
trap 'rm -rf "$work"' EXIT

pe_time_stamp() {
    python3 -c '
import struct, sys
data = open(sys.argv[1], "rb").read()
header = struct.unpack_from("<I", data, 0x3C)[0]
print(struct.unpack_from("<I", data, header + 8)[0])' "$1"
}
[ "$(pe_time_stamp "$built")" = "$epoch" ] || {
    echo "the PE time stamp is $(pe_time_stamp "$built"), not SOURCE_DATE_EPOCH $epoch" >&2
    exit 1
}

copy=$work/another/checkout
mkdir -p "$copy"
tar -C "$source" --exclude=./build --exclude=./.git -cf - . | tar -C "$copy" -xf -
SOURCE_DATE_EPOCH=$epoch cmake -G Ninja -S "$copy" -B "$work/elsewhere/build-again" \
    -DCMAKE_TOOLCHAIN_FILE="$copy/cmake/mingw-w64-i686.cmake" -DCMAKE_BUILD_TYPE=Release >"$work/configure.log" 2>&1 \
    || { cat "$work/configure.log" >&2; exit 1; }
program=$(basename "$built")
cmake --build "$work/elsewhere/build-again" --target "${program%.exe}" >"$work/build.log" 2>&1 \
    || { cat "$work/build.log" >&2; exit 1; }
again=$(find "$work/elsewhere/build-again/src" -name "$program" -type f)
if ! cmp "$built" "$again"; then
    cmp -l "$built" "$again" | head -n 20 >&2
    exit 1
fi
echo "built again elsewhere: the same $(stat -c %s "$again") bytes"
