#!/bin/sh
# Draws the standard header picture of the printouts with ImageMagick; run
# again after changing it.
set -e
cd "$(dirname "$0")"
CONVERT=${CONVERT:-convert}
"$CONVERT" -size 300x60 xc:white -fill '#1f3a68' -draw "rectangle 0,0 299,59" \
  -font DejaVu-Sans-Bold -pointsize 24 -fill white -gravity west -annotate +16+0 "KELDOR" \
  -font DejaVu-Sans -pointsize 11 -gravity southeast -annotate +10+8 "Equipment Register" -quality 90 cmp.jpg
