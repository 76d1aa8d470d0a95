#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Teien developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sound effects and voices: 22050 Hz, mono, 16-bit PCM wave files.
# Usage: make_sounds.sh GAME_DIR
set -eu
GAME=${1:-.}
mkdir -p "$GAME/se" "$GAME/voice"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
OUTFMT="-r 22050 -c 1 -b 16 -e signed-integer"

# Door: a creaking hinge (rising, wavering saw tone) and a soft thud.
sox -R -n $OUTFMT "$T/creak.wav" synth 1.1 sawtooth 180-260 tremolo 23 70 vol 0.35 \
    lowpass 1800 highpass 120 fade t 0.05 1.1 0.3
sox -R -n $OUTFMT "$T/thud.wav" synth 0.35 sine 70-40 fade t 0.005 0.35 0.3 vol 0.8
sox -R -n $OUTFMT "$T/gap.wav" trim 0 1.05
sox -R "$T/gap.wav" "$T/thud.wav" "$T/thud2.wav"
sox -R -m "$T/creak.wav" "$T/thud2.wav" $OUTFMT "$GAME/se/door.wav" norm -3

# Chime: three bell tones struck one after another, fading out.
for f in 1319 1568 1976; do
  sox -R -n $OUTFMT "$T/bell$f.wav" synth 1.6 sine $f sine $((f * 27 / 10)) remix - \
      fade t 0.003 1.6 1.5 vol 0.4
done
sox -R -n $OUTFMT "$T/s1.wav" trim 0 0.18
sox -R -n $OUTFMT "$T/s2.wav" trim 0 0.36
sox -R "$T/s1.wav" "$T/bell1568.wav" "$T/b2.wav"
sox -R "$T/s2.wav" "$T/bell1976.wav" "$T/b3.wav"
sox -R -m "$T/bell1319.wav" "$T/b2.wav" "$T/b3.wav" $OUTFMT "$GAME/se/chime.wav" \
    reverb 40 norm -4

# Water: the fountain's running water, a 2-second loop.
sox -R -n $OUTFMT "$T/water.wav" synth 2.2 pinknoise synth 2.2 brownnoise mix vol 0.4 \
    lowpass 2500 highpass 200 tremolo 7 20 norm -8
# cross-fade the ends so the loop has no click
sox -R "$T/water.wav" "$T/wa.wav" trim 0 2.0
sox -R "$T/water.wav" "$T/wb.wav" trim 2.0 0.2 fade t 0 0.2 0.2
sox -R "$T/wa.wav" "$T/wa2.wav" fade t 0.2 2.0 0
sox -R -m "$T/wa2.wav" "$T/wb.wav" "$GAME/se/water.wav"

# Voices of Souma (espeak-ng, Japanese; written in kana so it reads them).
espeak-ng -v ja -s 130 -p 35 -w "$T/v1.wav" "ようこそ、べるもら、ていえんへ"
espeak-ng -v ja -s 120 -p 35 -w "$T/v2.wav" "また、らいねんの、なつに"
for v in 1 2; do
  sox -R "$T/v$v.wav" $OUTFMT "$GAME/voice/souma0$v.wav" silence 1 0.02 1% reverse \
      silence 1 0.02 1% reverse reverb 20 pad 0 0.2 norm -2
done
