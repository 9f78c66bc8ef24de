#!/usr/bin/env bash
# Makes the product photograph, a 158 x 157 JPEG at 96 dpi of a "Velquarin 2000"
# box on a studio backdrop, with ImageMagick. Usage: make-photo.sh [OUTPUT.jpg]
set -euo pipefail
out=${1:-"$(dirname "$0")/velquarin-photo.jpg"}
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
font=DejaVu-Sans-Bold
# Front face: a deep blue panel with the product's name.
convert -size 84x100 gradient:'#2b5fa8-#0d2446' \
  \( -size 84x6 xc:'#c8102e' \) -geometry +0+62 -composite \
  -font "$font" -fill white -pointsize 13 -gravity north -annotate +0+14 'Velquarin' \
  -fill '#ffd23f' -pointsize 22 -annotate +0+30 '2000' \
  -fill '#cfe0ff' -font DejaVu-Sans -pointsize 7 -annotate +0+74 'serial numbers' \
  -annotate +0+83 'at a glance' \
  "$work/front.png"
# Side face: darker, with the name running up the spine.
convert -size 100x34 gradient:'#163a6c-#0a1a33' \
  -font "$font" -fill '#e8eefc' -pointsize 10 -gravity center -annotate +0+0 'VELQUARIN 2000' \
  -rotate -90 "$work/side.png"
# Top face.
convert -size 84x34 gradient:'#6d95d1-#3e6cb0' "$work/top.png"
# Studio backdrop with a soft floor shadow.
convert -size 158x157 gradient:'#fbfbfb-#c9ccd2' \
  \( -size 158x157 xc:none -fill 'rgba(0,0,0,0.45)' -draw 'ellipse 80 136 62 9 0 360' -blur 0x5 \) -composite \
  "$work/ground.png"
convert "$work/ground.png" \
  \( "$work/front.png" -background none -virtual-pixel transparent -define distort:viewport=158x157+0+0 \
     -distort Perspective '0,0 26,46  83,0 104,46  83,99 104,140  0,99 26,140' \) -composite \
  \( "$work/side.png" -background none -virtual-pixel transparent -define distort:viewport=158x157+0+0 \
     -distort Perspective '0,0 104,46  33,0 132,26  33,99 132,118  0,99 104,140' \) -composite \
  \( "$work/top.png" -background none -virtual-pixel transparent -define distort:viewport=158x157+0+0 \
     -distort Perspective '0,0 54,26  83,0 132,26  83,33 104,46  0,33 26,46' \) -composite \
  -crop 158x157+0+0 +repage "$work/shot.png"
convert "$work/shot.png" -strip -type TrueColor -colorspace sRGB -sampling-factor 2x2 \
  -units PixelsPerInch -density 96 -quality 90 "$work/shot.jpg"
# The product's photograph is 6294 bytes: a comment segment after the JFIF
# header names it and makes up the size, without touching the image data.
python3 - "$work/shot.jpg" "$out" <<'PY'
import struct, sys
size = 6294
data = open(sys.argv[1], "rb").read()
assert data[:2] == b"\xff\xd8" and data[2:4] == b"\xff\xe0", "not a JFIF file"
after_jfif = 4 + struct.unpack(">H", data[4:6])[0]
text = b"Velquarin 2000 product photograph. Copyright (c) Tolbrena."
padding = size - len(data) - 4 - len(text)
assert padding >= 0, f"the photograph is {len(data)} bytes, more than {size}"
comment = text + b" " * padding
segment = b"\xff\xfe" + struct.pack(">H", len(comment) + 2) + comment
open(sys.argv[2], "wb").write(data[:after_jfif] + segment + data[after_jfif:])
PY
