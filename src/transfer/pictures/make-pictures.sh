#!/bin/sh
# Draws the export and import windows' pictures with ImageMagick. The
# pictures are ours to choose; run this again after changing one.
set -e
cd "$(dirname "$0")"
. ../../../scripts/pictures-common.sh

# Titles beside the band, their boxes sized to them: narrower than the
# design's 2010 x 285 twips, which would run past the window's right edge
# at 15 twips a pixel. Run and close buttons (580 x 480), browse buttons
# (420 x 320).
badge export-Picture1 104 19 '#0b2a5b' 'DATA EXPORT' 10
badge import-Picture1 104 19 '#0b2a5b' 'DATA IMPORT' 10
badge transfer-run 38 32 '#1b7f2a' RUN 10
badge transfer-close 38 32 '#b00020' CLOSE 8
badge transfer-browse 28 21 '#0b2a5b' '...' 10
