#!/bin/sh
# Draws the export and import windows' pictures with ImageMagick. The
# pictures are ours to choose; run this again after changing one.
set -e
cd "$(dirname "$0")"
FONT=DejaVu-Sans-Bold
CONVERT=${CONVERT:-convert}

# badge NAME WIDTH HEIGHT COLOUR TEXT POINTS: a rounded badge with white text
badge() {
  "$CONVERT" -size "$2x$3" xc:none -fill "$4" -draw "roundrectangle 0,0 $(($2-1)),$(($3-1)) 4,4" \
    -font "$FONT" -pointsize "$6" -fill white -gravity center -annotate +0+0 "$5" "PNG32:$1.png"
}

# Titles beside the band (2010 x 285 twips), run and close buttons
# (580 x 480), browse buttons (420 x 320).
badge export-Picture1 134 19 '#0b2a5b' 'DATA EXPORT' 10
badge import-Picture1 132 19 '#0b2a5b' 'DATA IMPORT' 10
badge transfer-run 38 32 '#1b7f2a' RUN 10
badge transfer-close 38 32 '#b00020' CLOSE 8
badge transfer-browse 28 21 '#0b2a5b' '...' 10
