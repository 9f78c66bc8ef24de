#!/usr/bin/env bash
# Checks the Debian packages that build-deb.sh made, as Debian would: lintian
# on the .changes (source and binaries, every tag shown) reports nothing and
# the package ships no overrides; the package holds exactly what `cmake
# --install` installs and debhelper's copyright file and changelog; its
# programs are stripped, link the C++ runtime as shared libraries, and have
# their debug symbols in velquarin-dbgsym; every time in it is the release's
# in debian/changelog.
# Usage: check-deb.sh PACKAGE_DIR BUILD_DIR VERSION RELEASE_TIME
set -euo pipefail

usage="usage: check-deb.sh PACKAGE_DIR BUILD_DIR VERSION RELEASE_TIME"
packages=$(cd "${1:?$usage}" && pwd)
build=$(cd "${2:?$usage}" && pwd)
version=${3:?$usage}
epoch=${4:?$usage}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# shellcheck source=SCRIPTDIR/../e2e/checks.sh
. "$(dirname "$0")/../e2e/checks.sh"

arch=$(dpkg --print-architecture)
deb=$packages/velquarin_${version}_$arch.deb
dbgsym=$packages/velquarin-dbgsym_${version}_$arch.deb
changes=$packages/velquarin_${version}_$arch.changes
for file in "$deb" "$dbgsym" "$changes" "$packages/velquarin_$version.dsc" "$packages/velquarin_$version.tar.xz"; do
    [ -f "$file" ] || fail "the package build made no $(basename "$file")"
done
[ "$failures" -eq 0 ] || exit 1

[ "$(dpkg-deb -f "$deb" Package)" = velquarin ] || fail ".deb has the wrong package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail ".deb is not version $version"
[ "$(dpkg-deb -f "$deb" Section)" = non-free/utils ] || fail ".deb is not in non-free/utils"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail ".deb does not depend on Qt Widgets"
dpkg-deb -f "$deb" Depends | grep -q 'libjpeg62-turbo' || fail ".deb does not depend on libjpeg, which decodes the photograph"
dpkg-deb -f "$deb" Depends | grep -q 'libstdc++6' || fail ".deb does not depend on the C++ runtime"
dpkg-deb -f "$deb" Recommends | grep -qw 'qt6-wayland' || fail ".deb does not recommend qt6-wayland, Qt's Wayland plugin"
[ "$(dpkg-deb -f "$deb" Description | wc -l)" -gt 2 ] || fail ".deb has no long description"
grep -q '^Architecture: source ' "$changes" || fail "the .changes holds no source package"

# lintian: E, W, I and P lines are tags that stayed, unless reasoned in
# lintian-reasoned-tags; O lines would be overridden ones, which the package
# must not need. X lines (experimental tags) are shown, not counted.
report=$(lintian -EvIL +pedantic "$changes" 2>&1) || fail "lintian failed"
tags=$(grep -E '^[EWIPO]: ' <<<"$report" | grep -Evf <(grep -Ev '^(#|$)' "$(dirname "$0")/lintian-reasoned-tags") || true)
[ -z "$tags" ] || fail "lintian reports:"$'\n'"$tags"
grep -E '^X: ' <<<"$report" || true
overrides=$(cd "$packages/velquarin" && find debian -name '*lintian-overrides*')
[ -z "$overrides" ] || fail "the source package has lintian overrides: $overrides"

# Exactly what `cmake --install` installs, folders included, and the
# copyright file and changelog.
(umask 077 && DESTDIR=$scratch/installed cmake --install "$build" --prefix /usr >/dev/null)
diff <({ (cd "$scratch/installed" && find . -mindepth 1)
    printf '%s\n' ./usr/share/doc{,/velquarin{,/copyright,/changelog.gz}}; } | sort) \
    <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|/$||' | grep -vx '\.' | sort) >&2 \
    || fail ".deb and the install tree hold different files"

# Folders 0755, every entry owned by root.
bad_entries=$(dpkg-deb --fsys-tarfile "$deb" | tar -tv | awk '/^d/ && $1 != "drwxr-xr-x" || $2 != "root/root"')
[ -z "$bad_entries" ] || fail "entries with other modes or owners:"$'\n'"$bad_entries"

# Every time the release's: archive members, control files, data files.
stamp=$(date --utc --date "@$epoch" '+%Y-%m-%d %H:%M:%S')
for package in "$deb" "$dbgsym"; do
    other_times=$(
        {
            dpkg-deb --ctrl-tarfile "$package" | TZ=UTC tar -tv --full-time
            dpkg-deb --fsys-tarfile "$package" | TZ=UTC tar -tv --full-time
        } | awk -v stamp="$stamp" '$4 " " $5 != stamp'
    )
    [ -z "$other_times" ] || fail "entries of $(basename "$package") not stamped $stamp:"$'\n'"$other_times"
done
mkdir "$scratch/members"
(cd "$scratch/members" && ar xo "$deb")
for member in "$scratch"/members/*; do
    [ "$(stat -c %Y "$member")" = "$epoch" ] || fail "$(basename "$member") is not stamped $stamp"
done

# md5sums lists every file with its digest.
mkdir "$scratch/data" "$scratch/debug"
dpkg-deb --extract "$deb" "$scratch/data"
dpkg-deb --extract "$dbgsym" "$scratch/debug"
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./md5sums >"$scratch/md5sums"
(cd "$scratch/data" && md5sum --check --quiet "$scratch/md5sums") || fail "md5sums does not match the files"
[ "$(wc -l <"$scratch/md5sums")" = "$(cd "$scratch/data" && find . -type f | wc -l)" ] || fail "md5sums misses files"
[ ! -e "$scratch/data/usr/share/lintian" ] || fail "the package ships lintian overrides"

# Stripped, without the compilers' .comment, the C++ runtime shared, and the
# debug symbols in velquarin-dbgsym under the program's build ID.
for program in "$scratch"/data/usr/bin/*; do
    name=$(basename "$program")
    sections=$(readelf --section-headers --wide "$program")
    grep -q ' \.symtab ' <<<"$sections" && fail "packaged $name is not stripped"
    grep -q ' \.comment ' <<<"$sections" && fail "packaged $name keeps .comment"
    readelf --dynamic "$program" | grep -q 'Shared library: \[libstdc++\.so\.6\]' \
        || fail "packaged $name does not link the shared C++ runtime"
    id=$(readelf --notes "$program" | sed -n 's/^ *Build ID: //p')
    debug=$scratch/debug/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug
    if [ -z "$id" ] || [ ! -f "$debug" ]; then
        fail "velquarin-dbgsym has no debug symbols for $name (build ID '$id')"
    else
        readelf --section-headers --wide "$debug" 2>/dev/null | grep -q ' \.debug_info ' || fail "$name's debug file has no .debug_info"
    fi
done

# Debian's documentation files: the machine-readable copyright with the
# licence's own text, and the changelog of this version.
copyright=$scratch/data/usr/share/doc/velquarin/copyright
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" \
    || fail "copyright file is not machine-readable"
licence=$(awk '/^License: proprietary$/ { on = 1; next } on && /^[^ ]/ { exit } on' "$copyright" | sed 's/^ //; s/^\.$//')
[ "$licence" = "$(cat "$(dirname "$0")/../../LICENSE")" ] || fail "copyright's licence text is not LICENSE's"
zcat "$scratch/data/usr/share/doc/velquarin/changelog.gz" | head -n 1 | grep -q "^velquarin ($version) " \
    || fail "changelog does not start with version $version"

[ "$failures" -eq 0 ] && echo "$(basename "$deb") and its debug symbols complete, lintian clean"
exit $((failures > 0))
