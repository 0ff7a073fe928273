#!/bin/sh
# Draws the lookup table editor's pictures with ImageMagick. The pictures are
# ours to choose; run this again after changing one.
set -e
cd "$(dirname "$0")"
. ../../../scripts/pictures-common.sh

# The title beside the band (1110 x 285 twips) and the buttons (580 x 480).
badge lookup-Picture1 74 19 '#0b2a5b' 'LOOKUP' 10
badge lookup-Command14 32 24 '#1b7f2a' ADD 9
badge lookup-Command13 32 24 '#b00020' DEL 9
badge lookup-Command1 32 24 '#b00020' CLOSE 7
badge lookup-Command16 32 24 '#1b7f2a' SAVE 8
badge lookup-Command5 32 24 '#6b6b6b' BACK 8
