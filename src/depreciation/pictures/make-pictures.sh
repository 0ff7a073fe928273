#!/bin/sh
# Draws the depreciation windows' pictures with ImageMagick. The pictures
# are ours to choose; run this again after changing one.
set -e
cd "$(dirname "$0")"
. ../../../scripts/pictures-common.sh

# Titles in the navy band (3375 x 285 and 2900 x 285 twips), light so that
# they stand out from it, the export, save and close buttons (580 x 480) and
# the method frame's decoration.
badge depreciation-title 225 19 white 'DEPRECIATION DETAILS' 10 '#0b2a5b'
badge depreciation-settings-title 190 19 white 'DEPRECIATION SETUP' 10 '#0b2a5b'
badge depreciation-export 38 32 '#1b7f2a' XLS 10
badge depreciation-save 38 32 '#1b7f2a' SAVE 9
badge depreciation-close 38 32 '#b00020' CLOSE 8
"$CONVERT" -size 48x48 xc:none -stroke '#0b2a5b' -strokewidth 3 -fill none \
  -draw "polyline 4,8 16,20 28,30 44,42" -draw "line 4,44 44,44" -draw "line 4,4 4,44" \
  "PNG32:depreciation-curve.png"
