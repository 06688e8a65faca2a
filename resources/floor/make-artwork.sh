#!/usr/bin/env bash
# Makes the table floor's pictures (our own artwork) into this folder: the five table
# pictures, 100 x 100, and the goods-list picture, 15 x 15. Needs ImageMagick and
# fonts-noto-cjk. The results are kept in the tree; run again only to change them.
set -euo pipefail
cd "$(dirname "$0")"
font=Noto-Sans-CJK-SC-Bold

# A table picture: a rounded tile with a drawing and a label underneath.
tile() { # name colour label draw-arguments...
    local name=$1 colour=$2 label=$3
    shift 3
    convert -size 100x100 xc:none -fill "$colour" -stroke '#505050' -strokewidth 2 \
        -draw "roundrectangle 3,3 96,96 14,14" "$@" \
        -stroke none -fill white -font "$font" -pointsize 16 -gravity south \
        -annotate +0+6 "$label" -strip "$name.png"
}

# Vacant: a full cup.
tile vacant '#3c9d5d' 空闲中 -stroke '#303030' -strokewidth 2 -fill '#f5f5f5' \
    -draw "polygon 30,18 70,18 64,66 36,66" -fill '#f4a340' -stroke none \
    -draw "polygon 32,24 68,24 63,64 37,64" -fill none -stroke '#f5f5f5' -strokewidth 4 \
    -draw "arc 62,30 82,52 -90,90"
# In use: a half-empty cup.
tile in-use '#d08a1e' 就餐中 -stroke '#303030' -strokewidth 2 -fill '#f5f5f5' \
    -draw "polygon 30,18 70,18 64,66 36,66" -fill '#7b4a12' -stroke none \
    -draw "polygon 34,44 66,44 63,64 37,64" -fill none -stroke '#f5f5f5' -strokewidth 4 \
    -draw "arc 62,30 82,52 -90,90"
# Timed out: a clock.
tile timed-out '#c0392b' 超时 -stroke '#303030' -strokewidth 2 -fill '#fdfdfd' \
    -draw "circle 50,42 50,16" -strokewidth 4 -draw "line 50,42 50,24" \
    -draw "line 50,42 64,48"
# Reserved: a padlock.
tile reserved '#3a6ea5' 预留 -fill none -stroke '#f0f0f0' -strokewidth 6 \
    -draw "arc 34,14 66,46 180,360" -stroke '#303030' -strokewidth 2 -fill '#f2c94c' \
    -draw "roundrectangle 28,32 72,66 5,5" -fill '#303030' -draw "circle 50,47 50,43"
# Disabled: a stop sign.
tile disabled '#7f7f7f' 停用 -stroke '#f0f0f0' -strokewidth 3 -fill '#d62c1a' \
    -draw "polygon 40,14 60,14 74,28 74,48 60,62 40,62 26,48 26,28" \
    -fill '#f0f0f0' -stroke none -draw "rectangle 32,34 68,42"

# Goods: a small plate with a bowl.
convert -size 15x15 xc:none -fill '#e8e8e8' -stroke '#707070' -draw "ellipse 7,10 7,3 0,360" \
    -fill '#c8553d' -stroke '#7a2e20' -draw "ellipse 7,7 4,4 0,180" -strip goods.png
