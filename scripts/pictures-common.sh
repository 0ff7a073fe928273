# Sourced by the scripts that draw a folder's window pictures with
# ImageMagick (each pictures/make-pictures.sh, and scripts/make-pictures):
# the font, the convert to run (CONVERT, when set, names another) and the
# shapes most pictures are made of. The sourcing script goes to its folder
# first; the pictures are written there.
FONT=DejaVu-Sans-Bold
CONVERT=${CONVERT:-convert}

# badge NAME WIDTH HEIGHT COLOUR TEXT POINTS [TEXT_COLOUR]: a rounded badge
# with white text, or text of TEXT_COLOUR (a light badge on a dark band)
badge() {
  "$CONVERT" -size "$2x$3" xc:none -fill "$4" -draw "roundrectangle 0,0 $(($2-1)),$(($3-1)) 4,4" \
    -font "$FONT" -pointsize "$6" -fill "${7:-white}" -gravity center -annotate +0+0 "$5" "PNG32:$1.png"
}

# glyph NAME WIDTH HEIGHT COLOUR TEXT POINTS: text alone on a clear ground
glyph() {
  "$CONVERT" -size "$2x$3" xc:none -font "$FONT" -pointsize "$6" -fill "$4" -gravity center \
    -annotate +0+0 "$5" "PNG32:$1.png"
}
