#!/usr/bin/env bash
# Draws the skin wizard's page pictures into resources/wizard/: each one twice, at its size
# on an ordinary screen and at double density (name@2x.jpg), so both stay sharp.
# Needs ImageMagick (installed by scripts/install-deps.sh). The JPEGs are committed; run
# this only to change the drawings.
set -euo pipefail
cd "$(dirname "$0")/.."
OUT=resources/wizard
mkdir -p "$OUT"
CONVERT=${CONVERT:-convert}

# A picture card: a framed landscape photograph, 40 x 30 units, its top-left corner at
# X,Y, turned by DEG degrees.
card() {
  local x=$1 y=$2 deg=$3 sky=$4
  cat <<MVG
push graphic-context
  translate $x,$y
  rotate $deg
  fill '#00000040' stroke none roundrectangle 1.5,1.5 41.5,31.5 3,3
  fill '#fbfbf8' stroke '#6b6b6b' stroke-width 0.8 roundrectangle 0,0 40,30 3,3
  fill '$sky' stroke none rectangle 3.5,3.5 36.5,24
  fill '#ffd54a' circle 28.5,9.5 28.5,12.5
  fill '#5fb85f' path 'M 3.5,24 L 3.5,17 C 9,11 15,12 20,17 C 24,13 31,12 36.5,16 L 36.5,24 Z'
  fill '#3f8f45' path 'M 3.5,24 L 3.5,20.5 C 12,16 22,18 36.5,21.5 L 36.5,24 Z'
pop graphic-context
MVG
}

# A round badge with a white plus or minus at its centre X,Y.
badge() {
  local x=$1 y=$2 colour=$3 sign=$4
  cat <<MVG
push graphic-context
  translate $x,$y
  fill '#00000038' stroke none circle 0.8,0.8 0.8,9.3
  fill '$colour' stroke '#ffffff' stroke-width 1.2 circle 0,0 0,8
  fill '#ffffff' stroke none rectangle -4.5,-1.2 4.5,1.2
MVG
  [[ $sign == plus ]] && echo "  rectangle -1.2,-4.5 1.2,4.5"
  echo "pop graphic-context"
}

# A four-pointed sparkle centred at X,Y, R units from centre to point.
sparkle() {
  local x=$1 y=$2 r=$3
  cat <<MVG
push graphic-context
  translate $x,$y
  scale $r,$r
  fill '#fff8e0' stroke none
  path 'M 0,-1 C 0.12,-0.12 0.12,-0.12 1,0 C 0.12,0.12 0.12,0.12 0,1 C -0.12,0.12 -0.12,0.12 -1,0 C -0.12,-0.12 -0.12,-0.12 0,-1 Z'
pop graphic-context
MVG
}

welcome() {
  card 13 24 -9 '#8fd0ff'
  card 20 86 6 '#ffc98a'
  card 12 150 -4 '#b7a6ff'
  sparkle 60 20 6
  sparkle 14 134 4
  sparkle 62 205 5
}

add() {
  card 4 5 -6 '#8fd0ff'
  badge 45 30 '#2e9d3a' plus
}

delete() {
  card 4 5 -6 '#8fd0ff'
  badge 45 30 '#c62828' minus
}

# render NAME WIDTH HEIGHT BACKGROUND: both densities of one picture, in logical pixels.
render() {
  local name=$1 w=$2 h=$3 background=$4 scale file
  for scale in 1 2; do
    file=$OUT/$name.jpg
    ((scale == 1)) || file=$OUT/$name@${scale}x.jpg
    "$CONVERT" -size $((w * scale))x$((h * scale)) "$background" \
      -draw "scale $scale,$scale $( "$name" | tr '\n' ' ')" \
      -strip -sampling-factor 1x1 -quality 95 "$file"
  done
}

render welcome 74 225 'gradient:#3f3f42-#9c0c0c'
render add 57 42 'xc:#ffffff'
render delete 57 42 'xc:#ffffff'
