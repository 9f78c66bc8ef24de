#!/usr/bin/env bash
# Makes the program's icons from the product photograph: the box cut out of
# the studio backdrop (made transparent), centred on a square canvas, as PNGs
# with an alpha channel at the sizes desktops look for, and as the Windows
# icon (16, 24, 32 and 48 px as bitmaps, 256 px PNG-compressed).
# Usage: make-icon.sh [RESOURCES_FOLDER]   (default: the folder of this script)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here}
name=com.tolbrena.velquarin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The backdrop is light grey and the box deep blue: a flood fill from each
# corner of the square around the box clears the backdrop and its shadow.
convert "$here/velquarin-photo.jpg" -crop 122x122+18+21 +repage -alpha set -fuzz 12% -fill none \
    -draw 'color 0,0 floodfill' -draw 'color 121,0 floodfill' \
    -draw 'color 0,121 floodfill' -draw 'color 121,121 floodfill' \
    -trim +repage -background none -gravity center -extent 132x132 "$work/master.png"

png() { # SIZE OUTPUT
    convert "$work/master.png" -filter Lanczos -resize "$1x$1" -strip \
        -define png:exclude-chunks=date,time -define png:color-type=6 "$2"
}
for size in 16 24 32 48 64 128 256; do
    mkdir -p "$out/icons/hicolor/${size}x$size/apps"
    png "$size" "$out/icons/hicolor/${size}x$size/apps/$name.png"
done
mkdir -p "$out/windows"
convert "$out"/icons/hicolor/{16x16,24x24,32x32,48x48,256x256}/apps/$name.png "$out/windows/Velquarin.ico"
