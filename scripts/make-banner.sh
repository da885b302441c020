#!/usr/bin/env bash
# Draws the welcome dialog's banner into resources/: a clock over the program's name set
# upright along the strip, at its size on an ordinary screen (banner.jpg) and at double
# density (banner@2x.jpg), so both stay sharp. The wordmark is part of the picture.
# Needs ImageMagick (installed by scripts/install-deps.sh) and DejaVu Sans Bold
# (fonts-dejavu-core). The JPEGs are committed; run this only to change the drawing.
set -euo pipefail
cd "$(dirname "$0")/.."
CONVERT=${CONVERT:-convert}
FONT=${FONT:-/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf}

# The strip is 74 x 225 logical pixels; the dialog's white panel covers it from x = 64, so
# everything is centred on x = 32.
W=74
H=225

# The program icon's clock, 44 units across, centred at 32,46: red rim, white dial, hour
# marks, hands at ten past ten.
clock() {
  cat <<'MVG'
push graphic-context
  translate 32,46
  fill '#00000050' stroke none circle 1,1.5 1,23.5
  fill '#c81414' stroke '#7a0000' stroke-width 1 circle 0,0 0,21.5
  fill '#fbfaf7' stroke '#800000' stroke-width 0.8 circle 0,0 0,16
  fill '#404040' stroke none
  roundrectangle -1.4,-14.5 1.4,-10 0.5,0.5
  roundrectangle 10,-1.4 14.5,1.4 0.5,0.5
  roundrectangle -1.4,10 1.4,14.5 0.5,0.5
  roundrectangle -14.5,-1.4 -10,1.4 0.5,0.5
  stroke '#404040' stroke-linecap round fill none
  stroke-width 3.6 line 0,0 -7.2,-5
  stroke-width 2.5 line 0,0 10.5,-6
  stroke none fill '#c00000' circle 0,0 0,2.3
  fill '#ffffff' circle 0,0 0,0.9
pop graphic-context
MVG
}

# "Horlane" reading upwards, white with a soft shadow, centred on the strip below the clock.
wordmark() {
  cat <<MVG
push graphic-context
  font '$FONT'
  font-size 22
  text-anchor middle
  push graphic-context
    translate 40,152 rotate -90
    fill '#00000060' stroke none text 1,1 'Horlane'
  pop graphic-context
  push graphic-context
    translate 40,152 rotate -90
    fill '#ffffff' stroke none text 0,0 'Horlane'
  pop graphic-context
pop graphic-context
MVG
}

for scale in 1 2; do
  file=resources/banner.jpg
  ((scale == 1)) || file=resources/banner@${scale}x.jpg
  "$CONVERT" -size $((W * scale))x$((H * scale)) 'gradient:#3f3f42-#9c0c0c' \
    -draw "scale $scale,$scale $( (clock; wordmark) | tr '\n' ' ')" \
    -strip -sampling-factor 1x1 -quality 95 "$file"
done
