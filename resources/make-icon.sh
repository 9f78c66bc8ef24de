#!/usr/bin/env bash
# Makes the desktop icon, 128 x 128 PNG, from the product photograph: the box
# itself, cut square out of the studio backdrop. Usage: make-icon.sh [OUTPUT.png]
set -euo pipefail
here=$(dirname "$0")
out=${1:-"$here/com.tolbrena.velquarin.png"}
convert "$here/velquarin-photo.jpg" -crop 122x122+18+21 +repage -filter Lanczos -resize 128x128 \
    -strip -define png:exclude-chunks=date,time "$out"
