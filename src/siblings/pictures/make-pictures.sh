#!/bin/sh
# Draws the sibling link windows' pictures with ImageMagick. The pictures
# are ours to choose; run this again after changing one.
set -e
cd "$(dirname "$0")"
CONVERT=${CONVERT:-/usr/bin/convert}
. ../../../scripts/pictures-common.sh

# Titles in the header band, at their design widths (15 twips a pixel).
badge bulkcopy-Picture3 92 19 '#0b2a5b' 'BULK COPY' 10
badge links-Picture1 57 19 '#0b2a5b' 'LINKS' 10
badge refs-Picture4 57 19 '#0b2a5b' 'ADD-INS' 9
# The copy and close buttons (580 x 480 twips); the three windows close with the same.
badge bulkcopy-copy 38 32 '#1b7f2a' COPY 9
badge siblings-close 38 32 '#b00020' CLOSE 8
# The arrow from the chosen item to the items it is copied to.
"$CONVERT" -size 58x30 xc:none -fill '#0b2a5b' \
  -draw "polygon 4,10 36,10 36,2 55,15 36,28 36,20 4,20" "PNG32:bulkcopy-Picture2.png"
# Beside the links window's buttons: four linked rings, one per add-in.
"$CONVERT" -size 77x113 xc:none -fill none -stroke '#0b2a5b' -strokewidth 4 \
  -draw "circle 38,16 38,6" -draw "circle 38,42 38,32" -draw "circle 38,68 38,58" -draw "circle 38,94 38,84" \
  "PNG32:links-Picture2.png"
