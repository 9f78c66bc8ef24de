#!/usr/bin/env bash
# Packs the build as a .deb the way the README says, under a strict umask,
# and checks it as Debian would: lintian with every tag shown finds nothing
# (tags that stay are overridden in the package, with their reasons), the
# package holds exactly what `cmake --install` installs, its program is
# stripped, and every time in it is the build's SOURCE_DATE_EPOCH.
# Usage: check-deb.sh BUILD_DIR VERSION SOURCE_DATE_EPOCH
set -euo pipefail

usage="usage: check-deb.sh BUILD_DIR VERSION SOURCE_DATE_EPOCH"
build=$(cd "${1:?$usage}" && pwd)
version=${2:?$usage}
epoch=${3:?$usage}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# shellcheck source=SCRIPTDIR/../e2e/checks.sh
. "$(dirname "$0")/../e2e/checks.sh"

# No SOURCE_DATE_EPOCH from outside: the package takes the build's own.
(umask 077 && cd "$scratch" && env -u SOURCE_DATE_EPOCH \
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" >/dev/null)
arch=$(dpkg --print-architecture)
deb=$scratch/package/velquarin_${version}_$arch.deb
[ -f "$deb" ] || { fail "cpack made no $(basename "$deb")"; exit 1; }

[ "$(dpkg-deb -f "$deb" Package)" = velquarin ] || fail ".deb has the wrong package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail ".deb is not version $version"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail ".deb does not depend on Qt Widgets"
dpkg-deb -f "$deb" Depends | grep -q 'libjpeg62-turbo' || fail ".deb does not depend on libjpeg, which decodes the photograph"
dpkg-deb -f "$deb" Recommends | grep -qw 'qt6-wayland' || fail ".deb does not recommend qt6-wayland, Qt's Wayland plugin"
[ "$(dpkg-deb -f "$deb" Description | wc -l)" -gt 2 ] || fail ".deb has no long description"

# lintian: E, W, I, P and X lines are tags that stayed; O lines are
# overridden ones, N lines notes.
report=$(lintian -EvIL +pedantic "$deb" 2>&1) || fail "lintian failed"
tags=$(grep -E '^[EWIPX]: ' <<<"$report" || true)
[ -z "$tags" ] || fail "lintian reports:"$'\n'"$tags"

# Exactly what `cmake --install` installs, folders included.
(umask 077 && DESTDIR=$scratch/installed cmake --install "$build" --prefix /usr >/dev/null)
diff <(cd "$scratch/installed" && find . -mindepth 1 | sed 's|$||' | sort) \
    <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|/$||' | grep -vx '\.' | sort) >&2 \
    || fail ".deb and the install tree hold different files"

# Folders 0755 whatever the umask, every entry owned by root.
bad_entries=$(dpkg-deb --fsys-tarfile "$deb" | tar -tv | awk '/^d/ && $1 != "drwxr-xr-x" || $2 != "root/root"')
[ -z "$bad_entries" ] || fail "entries with other modes or owners:"$'\n'"$bad_entries"

# Every time the build's: archive members, control files, data files, and
# the gzip headers.
stamp=$(date --utc --date "@$epoch" '+%Y-%m-%d %H:%M:%S')
other_times=$(
    {
        dpkg-deb --ctrl-tarfile "$deb" | TZ=UTC tar -tv --full-time
        dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -tv --full-time
    } | awk -v stamp="$stamp" '$4 " " $5 != stamp'
)
[ -z "$other_times" ] || fail "entries not stamped $stamp:"$'\n'"$other_times"
mkdir "$scratch/members"
(cd "$scratch/members" && ar xo "$deb")
for member in "$scratch"/members/*; do
    [ "$(stat -c %Y "$member")" = "$epoch" ] || fail "$(basename "$member") is not stamped $stamp"
    case "$member" in
        *.gz) [ "$(od -An -tu4 -j4 -N4 "$member" | tr -d ' ')" = 0 ] || fail "$(basename "$member") has a gzip time stamp" ;;
    esac
done

# md5sums lists every file with its digest.
mkdir "$scratch/data"
dpkg-deb --extract "$deb" "$scratch/data"
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./md5sums >"$scratch/md5sums"
(cd "$scratch/data" && md5sum --check --quiet "$scratch/md5sums") || fail "md5sums does not match the files"
[ "$(wc -l <"$scratch/md5sums")" = "$(cd "$scratch/data" && find . -type f | wc -l)" ] || fail "md5sums misses files"

# Stripped, and without the compilers' .comment.
for program in "$scratch"/data/usr/bin/*; do
    sections=$(readelf --section-headers --wide "$program")
    grep -q ' \.symtab ' <<<"$sections" && fail "packaged $(basename "$program") is not stripped"
    grep -q ' \.comment ' <<<"$sections" && fail "packaged $(basename "$program") keeps .comment"
done

[ "$failures" -eq 0 ] && echo "$(basename "$deb") complete, lintian clean"
exit $((failures > 0))
