#!/bin/sh
# Draws the pictures of the print preview window with ImageMagick. The
# pictures are ours to choose; run this again after changing one.
set -e
cd "$(dirname "$0")"
. ../../../scripts/pictures-common.sh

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

# The bulk print window: buttons of 580 x 480 twips, the title in the header
# band, the printer of the progress panel and the hourglass of the wait.
badge bulkprint-Command10 38 32 '#2e7d32' PRINT 8
badge bulkprint-Command4 38 32 '#1565c0' ALL 9
badge bulkprint-Command3 38 32 '#1565c0' NONE 8
badge bulkprint-Command1 38 32 '#6a1b9a' SHOW 8
badge bulkprint-Command5 38 32 '#c62828' CLOSE 7
badge bulkprint-Picture4 100 19 '#0b2a5b' 'BULK PRINT' 10
"$CONVERT" -size 48x48 xc:none -fill '#455a64' -draw "roundrectangle 2,16 45,38 4,4" \
  -fill white -draw "rectangle 11,4 36,20" -draw "rectangle 11,32 36,46" \
  -fill '#1f3a68' -draw "line 14,36 33,36" -draw "line 14,40 33,40" "PNG32:bulkprint-Picture5.png"
"$CONVERT" -size 32x32 xc:none -fill '#1f3a68' -draw "polygon 6,2 26,2 16,16" -draw "polygon 6,30 26,30 16,16" \
  "PNG32:bulkprint-Picture3.png"
