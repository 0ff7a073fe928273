#!/bin/sh
# Draws the pictures of the attachments window, the name dialog and the
# image browser with ImageMagick. The pictures are ours to choose; run this
# again after changing one.
set -e
cd "$(dirname "$0")"
. ../../../scripts/pictures-common.sh

# kind NUMBER COLOUR LABEL: a 46 x 44 page on the transparent grey &HC0C0C0,
# the grey made transparent as the list's image list does.
kind() {
  "$CONVERT" -size 46x44 xc:'#C0C0C0' -fill white -stroke '#404040' \
    -draw "polygon 9,2 29,2 37,10 37,41 9,41 9,2" -stroke none -fill "$2" -draw "rectangle 11,22 35,36" \
    -font "$FONT" -pointsize 8 -fill white -gravity center -annotate +0+7 "$3" \
    -transparent '#C0C0C0' "PNG32:attach-kind$1.png"
}

kind 1 '#6a1b9a' EXE
kind 2 '#2e7d32' IMG
kind 3 '#8d6e00' DB
kind 4 '#455a64' TXT
kind 5 '#757575' FILE
kind 6 '#c62828' PDF
kind 7 '#1b5e20' XLS
kind 8 '#1565c0' DOC

# The buttons (580 x 480 twips) and the window's title (2010 x 285).
badge attach-Command26 32 24 '#1b7f2a' SAVE 7
badge attach-Command5 32 24 '#0b5394' ADD 8
badge attach-Command3 32 24 '#b45f06' DEL 8
badge attach-Command25 32 24 '#b00020' CLOSE 7
badge attach-Picture3 134 19 '#0b2a5b' 'ATTACHMENTS' 10

# The browser's banner, zoom command and close button.
badge browser-Picture5 134 19 '#3c78d8' 'IMAGE BROWSER' 10
badge browser-Picture6 32 28 '#0b5394' ZOOM 7
badge browser-Command5 32 24 '#b00020' CLOSE 7

# The placeholder of a picture that cannot be loaded: 198 x 198, a yellow
# square with a page under a red prohibition sign and words below.
"$CONVERT" -size 198x198 xc:'#ffeb3b' -fill white -stroke '#404040' -strokewidth 2 \
  -draw "polygon 64,24 118,24 134,40 134,120 64,120 64,24" \
  -fill none -stroke '#d50000' -strokewidth 9 -draw "circle 99,72 99,30" -draw "line 70,43 128,101" \
  -stroke none -fill '#202020' -font "$FONT" -pointsize 15 -gravity south -annotate +0+44 'IMAGE CANNOT' \
  -annotate +0+24 'BE LOADED' -type TrueColor "BMP3:browser-placeholder.bmp"
"$CONVERT" browser-placeholder.bmp -type TrueColor "PNG24:browser-placeholder.png"
rm -f browser-placeholder.bmp
