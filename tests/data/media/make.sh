#!/bin/sh
# Rebuilds colors.mpg: one second of MPEG-1 video at 25 frames/s, 160x120, in three
# colours (red 0-0.4 s, green 0.4-0.8 s, blue 0.8-1.0 s) with a 440 Hz tone in MP2.
# Light noise keeps the pictures from compressing to nothing, so that the video is spread
# through the file as in real ones and a cut-off copy loses pictures.
set -e
cd "$(dirname "$0")"
ffmpeg -v error -y \
  -f lavfi -i "color=c=red:s=160x120:r=25:d=0.4" \
  -f lavfi -i "color=c=lime:s=160x120:r=25:d=0.4" \
  -f lavfi -i "color=c=blue:s=160x120:r=25:d=0.2" \
  -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=1" \
  -filter_complex "[0:v][1:v][2:v]concat=n=3:v=1:a=0,noise=alls=5:allf=t[v]" \
  -map "[v]" -map 3:a -c:v mpeg1video -b:v 250k -c:a mp2 -b:a 64k -f mpeg colors.mpg

# Compressed waves of a 0.2 s tone, as old games often shipped their sounds
# (the sine source is at 1/8 of full scale).
for codec in adpcm_ima_wav adpcm_ms; do
  ffmpeg -v error -y -f lavfi -i "sine=frequency=660:sample_rate=22050:duration=0.2" \
    -af volume=6 -ac 1 -c:a "$codec" "tone-$codec.wav"
done
