#!/bin/sh
# Check the generated game folder: sizes, types, encodings and the total size.
# Usage: check.sh GAME_DIR
set -eu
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

kb=$(du -sk . | cut -f1)
[ "$kb" -lt 8192 ] || fail "the game folder is ${kb} KB, over 8 MB"
echo "demo check passed: ${kb} KB"
