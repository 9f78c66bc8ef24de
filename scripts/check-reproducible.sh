#!/usr/bin/env bash
# Builds the last commit twice, as users build it, and checks that the Debian
# packages (the program's and its debug symbols', from dpkg-buildpackage),
# the Windows program and the Windows zip come out byte for byte the same. The two builds run one after the other, from folders of different
# names and depths, under different umasks and time zones, and from checkouts
# whose files carry different modification times.
# Usage: check-reproducible.sh
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
commit=$(git rev-parse HEAD)
[ -z "$(git status --porcelain --untracked-files=no)" ] ||
    echo "Note: checks commit $commit; changes not committed are not part of it."

work=$(mktemp -d "${TMPDIR:-/tmp}/velquarin-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The time stamp comes from debian/changelog for the packages and from the
# commit for the Windows build, as it does for users.
unset SOURCE_DATE_EPOCH
jobs=$(nproc)

# build CHECKOUT UMASK TIME_ZONE FILE_TIME: clones the commit into CHECKOUT,
# stamps its files with FILE_TIME, and builds the .debs (next to CHECKOUT),
# Velquarin.exe and the zip there.
build() {
    local checkout=$1 mask=$2 zone=$3 file_time=$4
    echo "=== building in $checkout (umask $mask, TZ $zone)"
    (
        umask "$mask"
        export TZ=$zone
        git clone --quiet --no-checkout "$repo" "$checkout"
        cd "$checkout"
        git -c advice.detachedHead=false checkout --quiet "$commit"
        git ls-files -z | xargs -0 touch --no-dereference --date "$file_time"
        DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -b -us -uc >../package.log 2>&1 ||
            { tail -n 15 ../package.log >&2; exit 1; }
        cmake --preset windows >/dev/null
        cmake --build --preset windows --parallel "$jobs" >/dev/null
        (cd build/windows && cpack -G ZIP >/dev/null)
    )
}

first=$work/a/velquarin
second=$work/second-build/somewhere/deeper/velquarin-checkout
build "$first" 022 Asia/Tokyo "2001-02-03 04:05:06"
build "$second" 077 America/New_York "now"

# explain_deb A B: where two packages differ.
explain_deb() {
    diff <(ar tv "$1") <(ar tv "$2") || true
    diff <(dpkg-deb --info "$1") <(dpkg-deb --info "$2") || true
    diff <(dpkg-deb --ctrl-tarfile "$1" | tar -tv --full-time) <(dpkg-deb --ctrl-tarfile "$2" | tar -tv --full-time) || true
    diff <(dpkg-deb --fsys-tarfile "$1" | tar -tv --full-time) <(dpkg-deb --fsys-tarfile "$2" | tar -tv --full-time) || true
    diff <(dpkg-deb --ctrl-tarfile "$1" | tar -xO ./md5sums) <(dpkg-deb --ctrl-tarfile "$2" | tar -xO ./md5sums) || true
}

failures=0
compare() {
    local what=$1 explain=$2 a b
    a=$(cd "$first" && compgen -G "$what" | head -n 1) || true
    b=$(cd "$second" && compgen -G "$what" | head -n 1) || true
    if [ -z "$a" ] || [ -z "$b" ]; then
        echo "FAIL: a build made no $what" >&2
        failures=$((failures + 1))
    elif cmp -s "$first/$a" "$second/$b"; then
        echo "same: $a ($(sha256sum <"$first/$a" | cut -d' ' -f1))"
    else
        echo "FAIL: $a differs between the two builds:" >&2
        "$explain" "$first/$a" "$second/$b" >&2
        failures=$((failures + 1))
    fi
}
# explain_exe A B: the first differing bytes, and the time stamps in the headers.
explain_exe() {
    cmp -l "$1" "$2" | head -n 20 || true
    diff <(i686-w64-mingw32-objdump -p "$1" | grep -i 'time') <(i686-w64-mingw32-objdump -p "$2" | grep -i 'time') || true
}
# explain_zip A B: the members, with their times, sizes and checksums.
explain_zip() {
    local list='import sys, zipfile
for m in zipfile.ZipFile(sys.argv[1]).infolist():
    print(m.filename, m.date_time, oct(m.external_attr >> 16), m.file_size, hex(m.CRC))'
    diff <(python3 -c "$list" "$1") <(python3 -c "$list" "$2") || true
}
compare "../velquarin_*.deb" explain_deb
compare "../velquarin-dbgsym_*.deb" explain_deb
compare "build/windows/src/window/win32/Velquarin.exe" explain_exe
compare "build/windows/Velquarin-*-win32.zip" explain_zip

[ "$failures" -eq 0 ] && echo "both builds are byte for byte the same"
exit $((failures > 0))
