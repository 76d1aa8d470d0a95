#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Teien developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Check the generated game folder: sizes, types, encodings and the total size,
# and its English translation pack (translations/en): the text and the pictures.
# Usage: check.sh GAME_DIR
set -eu
TOOLS=$(cd "$(dirname "$0")" && pwd)
GAME=${1:-.}
cd "$GAME"
fail() { echo "check failed: $*" >&2; exit 1; }

size_is() { # file WxH
  s=$(identify -format '%wx%h' "$1") || fail "$1 unreadable"
  [ "$s" = "$2" ] || fail "$1 is $s, not $2"
}

for f in Data/題字.jpg Data/題名.jpg Data/nothing.jpg Data/nowload.jpg Data/[0-9][0-9][0-9].jpg; do
  size_is "$f" 640x480
done
for f in Data/smallsize/*.jpg; do size_is "$f" 160x120; done
for f in Data/[0-9][0-9][0-9].jpg; do
  [ -f "Data/smallsize/$(basename "$f")" ] || fail "no thumbnail for $f"
done
size_is Data/お断り.bmp 640x480
file Data/お断り.bmp | grep -q 'x 24' || fail "お断り.bmp is not 24-bit"
for b in NewGame loadGame cgagain sceneagain music anime End hatena back load1 load2 load3 load4 load5 load6; do
  size_is "Data/$b.bmp" 211x26
  file "Data/$b.bmp" | grep -q 'x 24' || fail "$b.bmp is not 24-bit"
done

for f in se/*.wav voice/*.wav; do
  [ "$(soxi -r "$f")" = 22050 ] && [ "$(soxi -c "$f")" = 1 ] || fail "$f is not 22050 Hz mono"
done
for f in midi/*.mid; do
  file "$f" | grep -q 'Standard MIDI data (format 1)' || fail "$f is not a format 1 MIDI file"
done
[ -f "midi/ソウマのテーマ.mid" ] || fail "title theme missing"
for f in avi/*.mpg; do
  ffprobe -v error -show_entries stream=codec_name -of csv=p=0 "$f" | tr '\n' ' ' | grep -q 'mpeg1video mp2' \
    || fail "$f is not MPEG-1 video with MP2 audio"
done

for f in datafile list.dat animelist.dat Scenelist.dat; do
  iconv -f CP932 -t UTF-8 "$f" >/dev/null || fail "$f is not CP932"
  [ "$(tr -cd '\n' < "$f" | wc -c)" = "$(tr -cd '\r' < "$f" | wc -c)" ] || fail "$f lines do not end in CR LF"
done

# every picture, sound and video the scenario names must exist
iconv -f CP932 -t UTF-8 datafile | tr -d '\r' | while IFS= read -r line; do
  case "$line" in
    .[nvrxygl]\ *) p=$(printf '%s' "${line#.? }" | tr '\\' '/'); [ -f "$p" ] || fail "datafile names missing $p" ;;
    .[cabd]\ *) n=$(printf '%03d' "${line#.? }"); [ -f "Data/$n.jpg" ] || fail "missing Data/$n.jpg" ;;
  esac
  case "$line" in
    .[abd]\ *) n=$(printf '%03d' $(( ${line#.? } + 1 ))); [ -f "Data/$n.jpg" ] || fail "missing Data/$n.jpg" ;;
  esac
done

# the English translation pack: text.po complete and fitting the text window,
# each picture the same size and format as the game's picture it replaces,
# and the pictures that replace the player's own (design/)
EN=translations/en
[ -f "$EN/text.po" ] || fail "$EN/text.po missing"
msgfmt --check -o /dev/null "$EN/text.po" || fail "$EN/text.po does not pass msgfmt --check"
python3 "$TOOLS/check_translation.py" "$EN/text.po" || fail "$EN/text.po does not fit"
for f in 001.jpg 002.jpg 003.jpg 011.jpg smallsize/001.jpg smallsize/002.jpg smallsize/003.jpg smallsize/011.jpg \
         題名.jpg 題字.jpg お断り.bmp nothing.jpg smallsize/nothing.jpg nowload.jpg \
         NewGame.bmp loadGame.bmp cgagain.bmp sceneagain.bmp music.bmp anime.bmp End.bmp back.bmp hatena.bmp \
         load1.bmp load2.bmp load3.bmp load4.bmp load5.bmp load6.bmp; do
  [ -f "$EN/pictures/Data/$f" ] || fail "no English picture for Data/$f"
done
find "$EN/pictures" -type f ! -path "$EN/pictures/design/*" | while IFS= read -r f; do
  orig=${f#"$EN/pictures/"}
  [ -f "$orig" ] || fail "$f replaces no picture of the game"
  [ "$(file -b "$f")" = "$(file -b "$orig")" ] || fail "$f is $(file -b "$f"), unlike $orig: $(file -b "$orig")"
  size_is "$f" "$(identify -format '%wx%h' "$orig")"
done

# the player's own pictures, replaced by control name: its title art and its Quit button
for d in "Master(0) 640x480" "EndImage 211x26"; do
  f="$EN/pictures/design/${d% *}.png"
  [ -f "$f" ] || fail "no English picture for the player's ${d% *}"
  size_is "$f" "${d#* }"
  file -b "$f" | grep -q '^PNG image data, .*, 8-bit/color RGB' || fail "$f is $(file -b "$f"), not an 8-bit RGB PNG"
done
find "$EN/pictures/design" -type f | while IFS= read -r f; do
  case "${f#"$EN/pictures/design/"}" in
    "Master(0).png" | EndImage.png) ;;
    *) fail "$f replaces no picture of the player" ;;
  esac
done

kb=$(du -sk . | cut -f1)
[ "$kb" -lt 8192 ] || fail "the game folder is ${kb} KB, over 8 MB"
echo "demo check passed: ${kb} KB"
