#!/bin/sh
# Draws the hierarchy window's pictures with ImageMagick, in the manner of the
# main window's. The pictures are ours to choose; run this again after
# changing one.
set -e
cd "$(dirname "$0")"
. ../../../../scripts/pictures-common.sh

# Buttons (580 x 480 twips).
badge hier-Command1 32 24 '#3a6e8f' '+ALL' 7
badge hier-Command2 32 24 '#3a6e8f' '-ALL' 7
badge hier-cmdGO 32 24 '#1b7f2a' GO 10
badge hier-Command3 32 24 '#3a6e8f' INFO 8
badge hier-Command31 32 24 '#3a6e8f' CLIP 8
badge hier-Command20 32 24 '#3a6e8f' PRINT 7
badge hier-Command4 32 24 '#d9a400' ALL 9
badge hier-Command25 32 24 '#b00020' CLOSE 7
# Title and busy sign.
"$CONVERT" -size 309x19 xc:none -font "$FONT" -pointsize 11 -fill '#000080' -gravity east \
  -annotate +2+0 'ASSET RELATIONSHIP HIERARCHY' PNG32:hier-title.png
"$CONVERT" -size 23x23 xc:none -stroke '#1c4f9c' -strokewidth 3 -fill none -draw 'arc 3,3 19,19 30,300' \
  PNG32:hier-busy.png
# Node pictures (16 x 16): a parent holds a smaller box, a child is one box.
"$CONVERT" -size 16x16 xc:none -fill '#1c4f9c' -draw 'roundrectangle 1,1 14,14 3,3' -fill white \
  -draw 'rectangle 5,5 10,10' PNG32:hier-PARENT.png
"$CONVERT" -size 16x16 xc:none -fill '#3a8f4f' -draw 'roundrectangle 3,3 12,12 2,2' PNG32:hier-CHILD.png
