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
    share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256}/apps/$id.png
    share/metainfo/$id.metainfo.xml
)

cmake --install "$build" --prefix "$scratch/root" >/dev/null
for path in "${expected[@]}"; do
    [ -f "$scratch/root/$path" ] || fail "install tree lacks $path"
done
[ -x "$scratch/root/bin/velquarin" ] || fail "bin/velquarin is not executable"
for size in 16 24 32 48 64 128 256; do
    file -b "$scratch/root/share/icons/hicolor/${size}x$size/apps/$id.png" \
        | grep -q "PNG image data, $size x $size, 8-bit/color RGBA" || fail "the $size px icon is not an RGBA PNG of that size"
done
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
