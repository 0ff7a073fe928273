#!/bin/sh
# Draws the rename window's pictures with ImageMagick. The pictures are ours
# to choose; run this again after changing one.
set -e
cd "$(dirname "$0")"
FONT=DejaVu-Sans-Bold
CONVERT=${CONVERT:-convert}

# badge NAME WIDTH HEIGHT COLOUR TEXT POINTS: a rounded badge with white text
badge() {
  "$CONVERT" -size "$2x$3" xc:none -fill "$4" -draw "roundrectangle 0,0 $(($2-1)),$(($3-1)) 4,4" \
    -font "$FONT" -pointsize "$6" -fill white -gravity center -annotate +0+0 "$5" "PNG32:$1.png"
}

# The title beside the band (2010 x 285 twips) and the two buttons (580 x 480).
badge rename-Picture2 134 19 '#0b2a5b' 'RENAME ITEM' 10
badge rename-Command1 32 24 '#1b7f2a' OK 10
badge rename-Command25 32 24 '#b00020' CLOSE 7
