#!/bin/sh
# Draws the template window's and its copy window's pictures with
# ImageMagick. The pictures are ours to choose; run this again after changing
# one.
set -e
cd "$(dirname "$0")"
. ../../../scripts/pictures-common.sh

# The template window: its title beside the band (1515 x 255 twips), the
# band behind the two column headings (wide enough for large fonts), and the buttons (580 x 480, the
# save-template button 1100 x 480).
badge template-Picture3 101 17 '#0b2a5b' 'ASSET TEMPLATE' 9
"$CONVERT" -size 25x725 gradient:'#3d6fb6'-'#0b2a5b' -rotate 90 PNG32:template-band.png
badge template-Command4 32 24 '#1b5fa8' EDIT 8
badge template-Command3 32 24 '#b00020' DEL 9
badge template-Command1 32 24 '#1b7f2a' SAVE 8
badge template-Command5 32 24 '#6b6b6b' ABORT 7
badge template-Command2 67 24 '#1b7f2a' 'SAVE TMPL' 8
badge template-Command31 32 24 '#1b5fa8' COPY 8
badge template-Command25 32 24 '#b00020' CLOSE 7

# The copy window: its title (825 x 285) and buttons.
badge tempclip-Picture2 55 19 '#0b2a5b' 'COPY' 10
badge tempclip-Command4 32 24 '#1b5fa8' ALL 9
badge tempclip-Command3 32 24 '#6b6b6b' NONE 8
badge tempclip-Command20 32 24 '#1b7f2a' COPY 8
badge tempclip-Command5 32 24 '#b00020' CLOSE 7
