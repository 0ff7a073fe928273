#!/bin/sh
# Draws the report windows' pictures with ImageMagick. The pictures are ours
# to choose; run this again after changing one.
set -e
cd "$(dirname "$0")"
. ../../../scripts/pictures-common.sh

# Titles in the navy header bands, light so that they stand out from it, at
# most as wide as their boxes at 15 twips a pixel (picker 1200, editor,
# fields, variables and summary 2000, output 2400, chart 2900 twips).
badge reports-picker-title 78 19 white 'REPORTS' 10 '#0b2a5b'
badge reports-output-title 124 19 white 'REPORT OUTPUT' 10 '#0b2a5b'
badge reports-editor-title 124 19 white 'REPORT EDITOR' 10 '#0b2a5b'
badge reports-fields-title 124 19 white 'REPORT FIELDS' 10 '#0b2a5b'
badge reports-variables-title 130 19 white 'REPORT VARIABLES' 9 '#0b2a5b'
badge reports-summary-title 90 19 white 'SUMMARY' 10 '#0b2a5b'
badge reports-chart-title 180 19 white 'CATEGORY BREAKDOWN' 10 '#0b2a5b'
# The reporting options' title sits on a white band: blue capitals on white
# (at most 2970 x 285 twips).
"$CONVERT" -size 170x19 xc:white -font "$FONT" -pointsize 10 -fill '#0b2a5b' -gravity center \
  -annotate +0+0 'REPORTING OPTIONS' PNG32:reports-options-title.png
# Buttons (580 x 480 twips).
badge reports-run 38 32 '#1b7f2a' RUN 10
badge reports-close 38 32 '#b00020' CLOSE 8
badge reports-excel 38 32 '#1b7f2a' XLS 10
badge reports-copy 38 32 '#1c4f9c' COPY 9
badge reports-csv 38 32 '#1b7f2a' CSV 10
badge reports-print 38 32 '#3a6e8f' PRINT 7
badge reports-new 38 32 '#1b7f2a' NEW 10
badge reports-delete 38 32 '#b00020' DEL 10
badge reports-save 38 32 '#1b7f2a' SAVE 9
badge reports-fields 38 32 '#3a6e8f' FIELDS 6
badge reports-variables 38 32 '#3a6e8f' VARS 8
badge reports-cancel 38 32 '#b00020' CANCEL 6
badge reports-transfer 38 32 '#1c4f9c' MOVE 8
# The reporting options' small browse and view buttons (420 x 325 twips).
badge reports-browse 28 21 '#0b2a5b' '...' 9
badge reports-view 28 21 '#3a6e8f' VIEW 6
# The standard header every printout carries, shown stretched in the
# reporting options (5685 x 690 twips).
"$CONVERT" -size 379x46 xc:white -fill '#000080' -draw 'rectangle 0,38 378,41' \
  -font "$FONT" -pointsize 18 -gravity west -annotate +8-5 'Keldor' \
  -pointsize 8 -fill '#505050' -gravity east -annotate +8-5 'Equipment and asset register' \
  PNG32:reports-standard-header.png
# The output window's sign while it prints (300 x 300 twips).
"$CONVERT" -size 20x20 xc:none -stroke '#1c4f9c' -strokewidth 3 -fill none -draw 'arc 3,3 17,17 30,300' \
  PNG32:reports-busy.png
