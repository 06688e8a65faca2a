#!/usr/bin/env bash
# Makes the main window's pictures and sounds (our own artwork) into this folder.
# Needs ImageMagick, fonts-noto-cjk, espeak-ng and sox. The results are kept in the tree;
# run again only to change them.
set -euo pipefail
cd "$(dirname "$0")"
font=Noto-Sans-CJK-SC-Bold
mkdir -p toolbar status tray sounds

# Tool-bar pictures, 32 x 32: a rounded tile with one character.
tile() { # name colour character
    convert -size 32x32 xc:none -fill "$2" -draw "roundrectangle 1,1 30,30 7,7" \
        -fill white -font "$font" -pointsize 20 -gravity center -annotate +0+0 "$3" \
        -strip "toolbar/$1.png"
}
tile open-table '#2e8b57' 开
tile change-table '#4682b4' 换
tile clear-table '#8b4513' 清
tile reprint '#696969' 票
tile issue-card '#d2691e' 卡
tile change-card '#cd853f' 换
tile redeem '#c71585' 兑
tile goods '#228b22' 商
tile table-numbers '#1e90ff' 桌
tile blank '#dcdcdc' ' '
tile query '#708090' 查
tile statistics '#5f9ea0' 统
tile handover '#6b8e23' 交
tile calculator '#ff8c00' 算
tile notepad '#daa520' 记
tile about '#4169e1' 关
tile exit '#b22222' 退
tile settings '#483d8b' 设

# Status-bar pictures, 16 x 16.
convert -size 16x16 xc:none -fill '#fffacd' -stroke '#808080' \
    -draw "roundrectangle 1,1 14,10 3,3" -draw "polygon 4,10 4,14 8,10" -strip status/bubble.png
convert -size 16x16 xc:none -fill '#4682b4' -draw "circle 8,5 8,2" \
    -draw "roundrectangle 2,9 13,15 4,4" -strip status/person.png

# Tray icon in five sizes: a steaming bowl.
for size in 16 32 48 64 128; do
    convert -size 128x128 xc:none -fill '#c0392b' -draw "roundrectangle 4,4 123,123 24,24" \
        -fill white -draw "ellipse 64,70 44,30 0,180" -fill white -draw "rectangle 20,66 108,72" \
        -stroke white -strokewidth 6 -fill none \
        -draw "bezier 48,52 40,40 56,32 48,20" -draw "bezier 80,52 72,40 88,32 80,20" \
        -resize "${size}x${size}" -strip "tray/tray-$size.png"
done

# Call announcements: PCM 16-bit mono 16 kHz; the time-out alarm: 16-bit stereo 44.1 kHz.
call() { # name text seconds
    local tmp
    tmp=$(mktemp -d)
    espeak-ng -v cmn -s 150 -w "$tmp/raw.wav" "$2"
    sox "$tmp/raw.wav" "$tmp/trim.wav" silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse
    local speed
    speed=$(python3 -c "print(max(1.0, $(soxi -D "$tmp/trim.wav") / ($3 - 0.25)))")
    sox "$tmp/trim.wav" -r 16000 -c 1 -b 16 -e signed-integer "sounds/$1.wav" \
        tempo -s "$speed" norm -1 pad 0.1 0.5 trim 0 "$3"
    rm -r "$tmp"
}
call cleaner 呼叫保洁员 1.9
call waiter 呼叫服务员 1.9
call supervisor 呼叫主管 1.7

tmp=$(mktemp -d)
tone() { sox -n -r 44100 -c 2 -b 16 -e signed-integer "$tmp/$1.wav" synth 0.25 sine "$2" \
    fade t 0.01 0.25 0.02 vol 0.6; }
tone high 988
tone low 784
# 444 samples of silence at the end give the file its length of 178 220 bytes.
sox "$tmp/high.wav" "$tmp/low.wav" "$tmp/high.wav" "$tmp/low.wav" sounds/timeout-alarm.wav pad 0 444s
rm -r "$tmp"
