#!/bin/sh
# Draws the administration tool windows' pictures with ImageMagick. The
# pictures are ours to choose; run this again after changing one.
set -e
cd "$(dirname "$0")"
. ../../../scripts/pictures-common.sh

# Titles in the header band, at their design widths (15 twips a pixel); on
# the navy bands of the defaults and operating classes windows they are light.
badge backup-Picture1 179 19 '#0b2a5b' 'BACKUP / RESTORE' 10
badge bulkdelete-Picture2 132 19 '#8b0000' 'BULK DELETE' 10
badge opstates-Picture2 237 19 white 'OPERATING CLASSES' 10 '#0b2a5b'
badge xfer-Picture2 87 19 '#0b2a5b' 'TRANSFER' 10
badge defaults-Picture2 93 19 white 'DEFAULTS' 10 '#0b2a5b'
# Run, save and close buttons (580 x 480 twips).
badge admintools-run 38 32 '#1b7f2a' RUN 10
badge admintools-save 38 32 '#1b7f2a' SAVE 9
badge admintools-close 38 32 '#b00020' CLOSE 8
# The defaults window's way to the notification accounts.
badge defaults-mail 38 32 '#0b5a8b' MAIL 9
# The arrow between the unclassified list and the two class lists.
"$CONVERT" -size 29x160 xc:none -fill '#0b2a5b' \
  -draw "polygon 4,60 18,60 18,48 27,80 18,112 18,100 4,100" "PNG32:opstates-Picture5.png"
# The corner to drag in the sizing window (720 x 720 twips).
"$CONVERT" -size 48x48 xc:none -fill '#0b2a5b' -draw "polygon 47,8 47,47 8,47" "PNG32:sizing-corner.png"
