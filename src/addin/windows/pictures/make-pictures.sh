#!/bin/sh
# Draws the pictures of the wait window, the data-zoom window and the About
# box with ImageMagick. The pictures are ours to choose; run this again after
# changing one.
set -e
cd "$(dirname "$0")"
FONT=DejaVu-Sans-Bold
CONVERT=${CONVERT:-convert}

# badge NAME WIDTH HEIGHT COLOUR TEXT POINTS: a rounded badge with white text
badge() {
  "$CONVERT" -size "$2x$3" xc:none -fill "$4" -draw "roundrectangle 0,0 $(($2-1)),$(($3-1)) 4,4" \
    -font "$FONT" -pointsize "$6" -fill white -gravity center -annotate +0+0 "$5" "PNG32:$1.png"
}

# The wait window's background: a dark blue band, lighter to the right
# (4335 x 495 twips at 96 dpi).
"$CONVERT" -size 289x33 gradient:'#0b2a5b'-'#2f6db5' -rotate -90 -resize 289x33! "PNG32:wait-background.png"

# The data-zoom window's buttons (580 x 480 twips).
badge zoom-Command17 32 24 '#b06000' SAVE 8
badge zoom-Command1 32 24 '#1c4f9c' COPY 8
badge zoom-cmdCancel 32 24 '#b00020' CLOSE 7

# The About box: its close button, the product mark beside the title band
# and the maker's logo.
badge about-Command1 32 24 '#1b7f2a' OK 10
badge about-Picture4 70 21 '#0b2a5b' 'MIVO CMMS' 9
badge about-picLogo 190 40 '#3a3a3a' 'VARNOLT SYSTEMS' 13
