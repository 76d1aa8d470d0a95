#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Teien developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Make the two short videos (MPEG-1 video + MP2 audio in an MPEG program stream).

The frames are drawn with convert over backgrounds from make_pictures.py;
the sound comes from sox; ffmpeg encodes.
Usage: make_videos.py GAME_DIR
"""
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_pictures as mp  # noqa: E402

GAME = sys.argv[1] if len(sys.argv) > 1 else "."
AVI = os.path.join(GAME, "avi")
VW, VH = 320, 240
FPS = 25
SECONDS = 4
FRAMES = FPS * SECONDS


def run(cmd):
    subprocess.run([str(c) for c in cmd], check=True)


def background(args, path):
    run(["convert"] + args + ["-resize", "%dx%d!" % (VW, VH), path])


def fountain_frame(bg, k, out):
    t = k / FPS
    rnd = random.Random(100)
    drops = []
    # jets from the spout into the upper bowl
    for i in range(90):
        ang = rnd.uniform(-1.0, 1.0)
        life = 0.9
        age = (t + rnd.uniform(0, life)) % life
        vx, vy, g = 38 * ang, 75, 150
        x = 160 + vx * age
        y = 96 - vy * age + g * age * age / 2
        if y < 131:
            drops.append((x, y))
    # falls from the bowl's rim into the basin
    for i in range(80):
        side = -1 if i % 2 else 1
        life = 0.7
        age = (t + rnd.uniform(0, life)) % life
        x = 160 + side * (36 + 30 * age + rnd.uniform(0, 6))
        y = 131 + 20 * age + 120 * age * age
        if y < 197:
            drops.append((x, y))
    prims = ["circle %.1f,%.1f %.1f,%.1f" % (x, y, x + 1.2, y) for x, y in drops]
    shimmer = []
    for j in range(6):
        phase = t * 2 * math.pi / SECONDS + j
        shimmer.append("ellipse %.1f,%.1f %.1f,2 0,360" % (160 + 70 * math.sin(phase), 196 + 5 * math.cos(phase * 1.3), 10 + 4 * math.sin(phase * 2)))
    run(["convert", bg,
         "-fill", "rgba(255,255,255,0.35)", "-draw", " ".join(shimmer),
         "-fill", "rgba(225,242,255,0.9)", "-draw", " ".join(prims), out])


def petal_frame(bg, k, out):
    t = k / FPS
    rnd = random.Random(200)
    prims = []
    for i in range(55):
        x0 = rnd.uniform(-20, VW + 20)
        y0 = rnd.uniform(0, VH + 20)
        sway = rnd.uniform(6, 16)
        spin = rnd.uniform(60, 200)
        size = rnd.uniform(2.5, 4.5)
        col = rnd.choice(["rgba(255,200,218,0.95)", "rgba(255,255,255,0.9)", "rgba(250,170,195,0.95)"])
        # one full fall per loop of the video, so the last frame meets the first
        span = VH + 20
        y = (y0 + span * t / SECONDS) % span - 10
        x = x0 + sway * math.sin(2 * math.pi * (t / SECONDS) * 2 + i) + 20 * t / SECONDS
        a = (spin * t + i * 37) % 360
        prims += ["-fill", col, "-draw",
                  "translate %.1f,%.1f rotate %.0f ellipse 0,0 %.1f,%.1f 0,360" % (x, y, a, size, size / 2)]
    run(["convert", bg] + prims + [out])


def sound(kind, path):
    base = ["sox", "-R", "-n", "-r", "44100", "-c", "1", "-b", "16", path]
    if kind == "water":
        run(base + ["synth", str(SECONDS), "pinknoise", "synth", str(SECONDS), "brownnoise", "mix",
                    "vol", "0.4", "lowpass", "2500", "highpass", "200", "tremolo", "7", "20",
                    "fade", "t", "0.3", str(SECONDS), "0.5", "norm", "-10"])
    else:
        run(base + ["synth", str(SECONDS), "sine", "523.25", "sine", "659.25", "sine", "783.99",
                    "sine", "1046.5", "remix", "-", "tremolo", "0.5", "40",
                    "fade", "t", "1", str(SECONDS), "1.5", "reverb", "50", "norm", "-12"])


def encode(frames_dir, audio, out):
    run(["ffmpeg", "-loglevel", "error", "-y", "-framerate", FPS, "-i", os.path.join(frames_dir, "f%03d.png"),
         "-i", audio, "-map", "0:v", "-map", "1:a", "-c:v", "mpeg1video", "-b:v", "700k",
         "-pix_fmt", "yuv420p", "-c:a", "mp2", "-b:a", "96k", "-ar", "44100", "-ac", "1",
         "-t", SECONDS, "-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a", "+bitexact",
         "-f", "mpeg", out])


def main():
    os.makedirs(AVI, exist_ok=True)
    tmp = tempfile.mkdtemp(prefix="teien-video-")
    try:
        for name, bg_args, frame, snd in (("噴水", mp.cg_fountain(), fountain_frame, "water"),
                                          ("花吹雪", mp.cg_dawn(with_petals=False), petal_frame, "bells")):
            d = os.path.join(tmp, name)
            os.makedirs(d)
            bg = os.path.join(d, "bg.png")
            background(bg_args, bg)
            for k in range(FRAMES):
                frame(bg, k, os.path.join(d, "f%03d.png" % k))
            wav = os.path.join(d, "sound.wav")
            sound(snd, wav)
            encode(d, wav, os.path.join(AVI, name + ".mpg"))
            print("avi/%s.mpg" % name)
    finally:
        shutil.rmtree(tmp)


if __name__ == "__main__":
    main()
