#!/bin/sh
# Draws the pictures of the print preview window with ImageMagick. The
# pictures are ours to choose; run this again after changing one.
set -e
cd "$(dirname "$0")"
FONT=DejaVu-Sans-Bold
CONVERT=${CONVERT:-convert}

# button NAME COLOUR TEXT: a 32 x 32 rounded button with white text
button() {
  "$CONVERT" -size 32x32 xc:none -fill "$2" -draw "roundrectangle 0,0 31,31 5,5" \
    -font "$FONT" -pointsize 9 -fill white -gravity center -annotate +0+0 "$3" "PNG32:$1.png"
}

button print-Picture3 '#2e7d32' PRINT
button print-Picture4 '#1565c0' 'DLG'
button print-Picture2 '#c62828' 'X'
"$CONVERT" -size 173x43 xc:'#E0E0E0' -font "$FONT" -pointsize 14 -fill '#1f3a68' -gravity west \
  -annotate +4+0 "Print Preview" "PNG32:print-Picture5.png"
