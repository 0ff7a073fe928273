#!/bin/sh
# Draws the alert and e-mail windows' pictures with ImageMagick. The pictures
# are ours to choose; run this again after changing one.
set -e
cd "$(dirname "$0")"
. ../../../scripts/pictures-common.sh

# Titles in the header bands (1125, 1575 and 3000 x 300 twips).
badge alerts-title 75 20 '#0b2a5b' 'ALERTS' 10
badge alerts-new-title 75 20 '#0b2a5b' 'SET ALERT' 9
badge mail-title 105 20 '#0b2a5b' 'E-MAIL ITEM' 10
badge mail-settings-title 200 20 '#0b2a5b' 'E-MAIL SETTINGS' 10
badge mail-notify-title 200 20 white 'STATUS NOTIFICATIONS' 10 '#0b2a5b'

# Buttons (580 x 480 twips).
badge alerts-new 38 32 '#1b7f2a' NEW 10
badge alerts-edit 38 32 '#0b2a5b' EDIT 10
badge alerts-delete 38 32 '#b05a00' DEL 10
badge alerts-save 38 32 '#1b7f2a' SAVE 9
badge alerts-ok 38 32 '#1b7f2a' OK 11
badge alerts-close 38 32 '#b00020' CLOSE 8
badge alerts-cancel 38 32 '#b00020' CANCEL 7
badge alerts-all 38 32 '#0b2a5b' ALL 10
badge alerts-none 38 32 '#0b2a5b' NONE 9
badge mail-send 38 32 '#1b7f2a' SEND 9
badge mail-setup 38 32 '#0b2a5b' SETUP 8

# A bell before "Active Alerts:" (375 x 300) and an envelope beside the
# item's text (480 x 480).
"$CONVERT" -size 25x20 xc:none -fill '#d89a00' -stroke '#7a5600' -strokewidth 1 \
  -draw "path 'M 6,15 L 8,12 L 8,7 Q 12.5,1 17,7 L 17,12 L 19,15 Z'" \
  -draw "circle 12.5,17 12.5,18.6" "PNG32:alerts-bell.png"
"$CONVERT" -size 32x32 xc:none -fill white -stroke '#0b2a5b' -strokewidth 2 \
  -draw "rectangle 3,8 28,25" -fill none -draw "polyline 3,8 15.5,18 28,8" "PNG32:mail-envelope.png"
