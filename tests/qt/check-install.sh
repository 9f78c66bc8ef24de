#!/usr/bin/env bash
# Installs the build into a scratch prefix and packs it as a .deb, then checks
# that both hold the program, the desktop entry, the icon and valid metainfo.
# Usage: check-install.sh BUILD_DIR
set -euo pipefail

build=$(cd "${1:?usage: check-install.sh BUILD_DIR}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
id=com.tolbrena.velquarin
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

expected=(
    bin/velquarin
    share/applications/$id.desktop
    share/icons/hicolor/128x128/apps/$id.png
    share/metainfo/$id.metainfo.xml
)

cmake --install "$build" --prefix "$scratch/root" >/dev/null
for path in "${expected[@]}"; do
    [ -f "$scratch/root/$path" ] || fail "install tree lacks $path"
done
[ -x "$scratch/root/bin/velquarin" ] || fail "bin/velquarin is not executable"
file -b "$scratch/root/share/icons/hicolor/128x128/apps/$id.png" | grep -q 'PNG image data, 128 x 128' \
    || fail "the icon is not a 128 x 128 PNG"
desktop-file-validate "$scratch/root/share/applications/$id.desktop" || fail "desktop entry invalid"
grep -qx 'Exec=velquarin' "$scratch/root/share/applications/$id.desktop" || fail "desktop entry runs something else"
# --no-net: the homepage is not fetched from a test.
appstreamcli validate --no-net "$scratch/root/share/metainfo/$id.metainfo.xml" || fail "metainfo invalid"

(cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" >/dev/null)
deb=$(find "$scratch/package" -maxdepth 1 -name 'velquarin_*.deb' | head -n 1)
if [ -z "$deb" ]; then
    fail "cpack made no .deb"
else
    contents=$(dpkg-deb -c "$deb")
    for path in "${expected[@]}"; do
        grep -q " \./usr/$path\$" <<<"$contents" || fail ".deb lacks /usr/$path"
    done
    [ "$(dpkg-deb -f "$deb" Package)" = velquarin ] || fail ".deb has the wrong package name"
    dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail ".deb does not depend on Qt Widgets"
fi

[ "$failures" -eq 0 ] && echo "install tree and .deb complete"
exit $((failures > 0))
