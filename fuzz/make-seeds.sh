#!/usr/bin/env bash
# Writes the fuzzers' seed corpus: Horlane.ini files as the program and its users leave them,
# in CP932 and in UTF-16LE (with its byte-order mark), converted with iconv.
# The profile target's seeds are the same files, each behind its two-byte length and followed
# by a few reads and writes.
set -euo pipefail
cd "$(dirname "$0")"
rm -rf corpus
mkdir -p corpus/settings corpus/profile

skins() {
  local i
  for i in 0 1 2 3 4 5 6 7 8 9; do
    printf 'SkinDummy%d=%s\r\nSkinDummy1%d=%s\r\n' "$i" "${SKIN_NAMES[i]:-}" "$i" "${SKIN_PATHS[i]:-}"
  done
}

# ini TOP LEFT HEIGHT WIDTH TOPMOST SKIN SECONDS ALARMS SOUND SUMMER LABEL HOUR MINUTE DLS
ini() {
  printf '[Position]\r\nTop=%s\r\nLeft=%s\r\nHeight=%s\r\nWidth=%s\r\n' "$1" "$2" "$3" "$4"
  printf '[BasicOption]\r\nchkTopMost=%s\r\nUISet=%s\r\nSecShowSave=%s\r\n' "$5" "$6" "$7"
  skins
  printf '[AlarmOption]\r\n%s' "$8"
  printf '[SoundOption]\r\nSound=%s\r\n' "$9"
  printf '[WorldOption]\r\nSummer=%s\r\nWorldLabel=%s\r\nDateHour=%s\r\nDateMinute=%s\r\nDLS=%s\r\n' \
    "${10}" "${11}" "${12}" "${13}" "${14}"
}

# The first start's file.
SKIN_NAMES=() SKIN_PATHS=()
ini 5445 6330 630 2700 0 '' 0 $'AlarmNum=0\r\n' 'C:\WINDOWS\MEDIA\Notify.wav' 0 '' 0 0 True \
  >text-firstrun.ini

# A year of use: skins, alarms, a world zone with daylight saving, seconds shown.
SKIN_NAMES=(青空 '夜景（東京）' '' 'Sakura 桜')
SKIN_PATHS=('C:\Program Files\Horlane\skin\aozora.bmp' '/home/hanako/画像/夜景.png' '' '/home/hanako/桜.jpg')
ini 1500 3000 1165 2700 1 '/home/hanako/画像/夜景.png' 1 \
  $'AlarmNum=3\r\nAlarmTime1=2000/6/1 9:5\r\nAlarmMessage1=会議（第二会議室）\r\nAlarmTime2=2000/12/31 23:59\r\nAlarmMessage2=年越しそば～\r\nAlarmTime3=2001/1/1 0:0\r\nAlarmMessage3=あけましておめでとう\r\nAlarmTime4=2000/5/5 5:5\r\nAlarmMessage4=消した目覚まし\r\n' \
  '/usr/share/sounds/alsa/Front_Center.wav' 1 '太平洋標準時（アメリカ西海岸）' -8 0 True >text-used.ini

# Numbers as other programs and hands write them, a comment and a key of someone else's.
SKIN_NAMES=() SKIN_PATHS=()
{
  printf '; Horlane の設定\r\n'
  ini ' 1500.5 ' -15 1164.5 2700.0 2 '' 1.0 $'AlarmNum=-1\r\nAlarmTime1=2000/6/1 9:5\r\n' \
    'C:\WINDOWS\MEDIA\Notify.wav' 0 'ニューデリー' 5 30 false
  printf '[Other]\r\nkey="quoted value"\r\n'
} >text-handmade.ini

# Unix line ends and no final line end.
SKIN_NAMES=(ソ表ゾ) SKIN_PATHS=('\\server\share\ソ.png')
ini 0 0 630 2700 0 '' 0 $'AlarmNum=1\r\nAlarmTime1=2000/6/1 9:5\r\nAlarmMessage1=¥500 の払い込み\r\n' \
  'C:\WINDOWS\MEDIA\Notify.wav' 0 'ハワイ' -10 0 False | tr -d '\r' | head -c -1 >text-unix.ini

for f in text-*.ini; do
  name=${f#text-}
  name=${name%.ini}
  iconv -f UTF-8 -t CP932 "$f" >"corpus/settings/$name-cp932.ini"
  { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$f"; } >"corpus/settings/$name-utf16.ini"
done
rm -f text-*.ini

# A text only UTF-16 holds, so the program wrote the whole file in UTF-16LE.
printf '[AlarmOption]\r\nAlarmNum=1\r\nAlarmTime1=2000/6/1 9:5\r\nAlarmMessage1=誕生日 🎂\r\n' |
  { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE; } >corpus/settings/emoji-utf16.ini

# Operations of the profile target, one byte each (see fuzz/ProfileCheck.cpp): write [a]k=ソ,
# write [Top]K=" 1 ", read [a]k, save and load.
OPS='\x00\x01\x00\x01\x02\x01\x16\x01\x01\x04\x01\x03\x03\x09\x06\x09\x02\x01\x00\x01\x02\x03\x00\x00'
for f in corpus/settings/*.ini; do
  size=$(stat -c %s "$f")
  out=corpus/profile/$(basename "$f" .ini)
  {
    printf "\\x$(printf %02x $((size & 255)))\\x$(printf %02x $((size >> 8)))"
    cat "$f"
    printf "$OPS"
  } >"$out"
done
ls -l corpus/settings corpus/profile
