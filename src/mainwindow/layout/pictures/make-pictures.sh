#!/bin/sh
# Draws the main window's button and panel pictures with ImageMagick. The
# pictures are ours to choose; run this again after changing a label.
set -e
cd "$(dirname "$0")"
FONT=DejaVu-Sans-Bold
CONVERT=${CONVERT:-convert}

# badge NAME WIDTH HEIGHT COLOUR TEXT POINTS: a rounded badge with white text
badge() {
  "$CONVERT" -size "$2x$3" xc:none -fill "$4" -draw "roundrectangle 0,0 $(($2-1)),$(($3-1)) 4,4" \
    -font "$FONT" -pointsize "$6" -fill white -gravity center -annotate +0+0 "$5" "PNG32:$1.png"
}
# glyph NAME WIDTH HEIGHT COLOUR TEXT POINTS: text alone on a clear ground
glyph() {
  "$CONVERT" -size "$2x$3" xc:none -font "$FONT" -pointsize "$6" -fill "$4" -gravity center \
    -annotate +0+0 "$5" "PNG32:$1.png"
}

# Item commands and tool bar (buttons of 38 x 32 pixels at 96 dpi).
badge main-Command2 32 24 '#b00020' EXIT 8
badge main-Command5 32 24 '#1b7f2a' ADD 9
badge main-Command4 32 24 '#1c4f9c' EDIT 8
badge main-Command3 32 24 '#b00020' DEL 9
badge main-Command1 32 24 '#1c4f9c' COPY 8
badge main-Command59 32 24 '#1c4f9c' REN 9
badge main-Command21 32 24 '#d9a400' ADMIN 7
badge main-Command47 32 24 '#3a6e8f' TREE 8
badge main-Command64 32 24 '#3a6e8f' DEPR 8
badge main-Command46 32 24 '#3a6e8f' CAL 9
badge main-Command31 32 24 '#3a6e8f' CLIP 8
badge main-Command22 32 24 '#3a6e8f' LINK 8
badge main-Command44 32 24 '#3a6e8f' REPT 8
badge main-cmdMail 32 24 '#3a6e8f' MAIL 8
badge main-Command20 32 24 '#3a6e8f' PRINT 7
badge main-Command52 32 24 '#3a6e8f' BULK 8
badge main-Command19 32 24 '#3a6e8f' FIND 8
badge main-Command43 32 24 '#3a6e8f' HELP 8
# Section bar.
badge main-Command45 32 24 '#6b6b6b' ATT 9
badge main-Command50 32 24 '#1b7f2a' ATT 9
badge main-Command14 32 24 '#6b6b6b' TMPL 8
badge main-Command48 32 24 '#6b6b6b' ZOOM 7
badge main-Command26 32 24 '#1b7f2a' SAVE 8
badge main-Command25 32 24 '#b00020' UNDO 8
# Small buttons.
glyph main-lookup 20 16 white '...' 10
glyph main-calendar 20 16 '#1c4f9c' '31' 9
glyph main-details 16 16 '#303030' 'i' 11
glyph main-showall 18 16 '#303030' '*' 12
glyph main-Command55 14 14 '#303030' '+' 12
glyph main-Command56 14 14 '#303030' '-' 12
glyph main-Command57 14 14 '#303030' 'P' 9
glyph main-Command58 14 14 '#303030' 'C' 9
glyph main-Command53 12 12 '#303030' 'T' 8
glyph main-Command54 12 12 '#303030' 'L' 8
glyph main-Command51 14 16 white '!' 11
# Panels and placeholders.
"$CONVERT" -size 84x60 xc:none -fill '#000080' -draw 'roundrectangle 2,2 81,57 8,8' -font "$FONT" -pointsize 15 \
  -fill white -gravity center -annotate +0-6 'KELDOR' -pointsize 7 -annotate +0+12 'ASSET REGISTER' PNG32:main-logo.png
"$CONVERT" -size 192x42 xc:none -font "$FONT" -pointsize 20 -fill '#000080' -gravity west -annotate +4-4 'Keldor' \
  -pointsize 8 -fill '#505050' -annotate +6+13 'Equipment and asset register' PNG32:main-about.png
"$CONVERT" -size 1000x12 gradient: -rotate 90 -resize 1000x12! +level-colors '#000080','#e0e0e0' PNG32:main-band.png
glyph main-noimage 86 54 '#909090' 'NO IMAGE' 9
glyph main-restricted 290 46 '#800000' 'FINANCIAL DATA RESTRICTED' 12
glyph main-noitem 360 200 '#909090' 'No item selected' 16
# The tree's node pictures (16 x 16), one per image key; "lt" is not shown.
node() {
  "$CONVERT" -size 16x16 xc:none -fill "$2" -draw 'roundrectangle 0,1 15,14 3,3' -font "$FONT" -pointsize 8 \
    -fill white -gravity center -annotate +0+0 "$3" "PNG32:main-tree-$1.png"
}
"$CONVERT" -size 16x16 xc:none -fill '#3a8f4f' -draw 'roundrectangle 3,3 12,12 2,2' PNG32:main-tree-CHILD.png
node TEMPLATE '#6b4fa0' T
node MANUFACTURER '#b06000' M
node BUILDING '#1c4f9c' B
node GLOBE '#1b7f8f' G
node LOCATION '#8f3a6e' L
node LINE '#5a6e1b' Ln
node FLOOR '#6e5a3a' F
node CLASS '#b00020' C
node COSTCENTER '#d9a400' $
node OPSTATUS '#1b7f2a' S
node PARENT '#303030' P
node lt '#909090' lt
# The tree panel's wait picture: circular arrows beside the notice.
"$CONVERT" -size 244x75 xc:none -stroke '#1c4f9c' -strokewidth 4 -fill none -draw 'arc 10,18 48,56 200,470' \
  -stroke none -fill '#1c4f9c' -draw 'polygon 40,14 54,24 38,30' -font "$FONT" -pointsize 11 -fill '#000080' \
  -annotate +62+34 'Rebuilding Structure.' -annotate +62+52 'One Moment...' PNG32:main-wait.png
# A camera: the item names an image file that cannot be shown.
"$CONVERT" -size 86x54 xc:none -fill '#909090' -draw "roundrectangle 22,14 64,44 4,4" \
  -draw "rectangle 36,9 50,14" -fill white -draw "circle 43,29 43,20" -fill '#909090' -draw "circle 43,29 43,24" \
  -fill white -draw "rectangle 56,17 60,20" PNG32:main-unavailable.png
