#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Teien developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draw all pictures of the game with ImageMagick's convert.

Every picture is drawn from shapes and gradients; lettering uses the
installed IPA Gothic fonts.  Random placement (stars, petals, flowers)
comes from fixed seeds, so the output is the same on every run.

Each picture that carries Japanese lettering is drawn a second time with
English lettering (DejaVu Sans and DejaVu Serif) into the English
translation pack, translations/en/pictures/, under the same relative path
(Data/題名.jpg, Data/smallsize/nothing.jpg, ...), same size and format.
Two more English pictures replace the player's own title art and its Quit
button, which it draws itself: they go to
translations/en/pictures/design/ under the control's name (Master(0).png,
EndImage.png) and copy the player's drawing with only the lettering changed.
Usage: make_pictures.py GAME_DIR
"""
import math
import os
import random
import subprocess
import sys

GAME = sys.argv[1] if len(sys.argv) > 1 and __name__ == "__main__" else "."
DATA = os.path.join(GAME, "Data")
SMALL = os.path.join(DATA, "smallsize")
FONT = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"
PFONT = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"
DEJAVU = "/usr/share/fonts/truetype/dejavu/"
SANS = DEJAVU + "DejaVuSans.ttf"
SERIF = DEJAVU + "DejaVuSerif.ttf"
SERIF_BOLD = DEJAVU + "DejaVuSerif-Bold.ttf"
SERIF_ITALIC = DEJAVU + "DejaVuSerif-Italic.ttf"
EN = os.path.join(GAME, "translations", "en", "pictures")
EN_DATA = os.path.join(EN, "Data")
EN_SMALL = os.path.join(EN_DATA, "smallsize")
EN_DESIGN = os.path.join(EN, "design")
W, H = 640, 480


def convert(args):
    subprocess.run(["convert"] + [str(a) for a in args], check=True)


def save_jpg(args, path, size=None):
    tail = []
    if size:
        tail += ["-resize", "%dx%d!" % size]
    convert(args + tail + ["-strip", "-quality", "88", path])


def save_bmp(args, path):
    convert(args + ["-strip", "-type", "TrueColor", "BMP3:" + path])


def save_png(args, path):
    """A PNG, 8-bit RGB, without the date and time chunks, so each run gives the same bytes."""
    convert(args + ["-strip", "-define", "png:exclude-chunks=date,time", "PNG24:" + path])


# ---------------------------------------------------------------- helpers

def base(top, bottom, height=H, ground=None, horizon=H):
    """A vertical gradient sky down to `horizon`, with a ground colour below."""
    a = ["-size", "%dx%d" % (W, H), "xc:" + (ground or bottom)]
    a += ["(", "-size", "%dx%d" % (W, horizon), "gradient:%s-%s" % (top, bottom), ")",
          "-geometry", "+0+0", "-composite"]
    return a


def layer(w, h, x, y, inner):
    return ["(", "-size", "%dx%d" % (w, h)] + inner + [")", "-geometry", "+%d+%d" % (x, y), "-composite"]


def glow(cx, cy, r, rgb, alpha=0.85):
    col = "rgba(%d,%d,%d,%.2f)" % (rgb + (alpha,))
    end = "rgba(%d,%d,%d,0)" % rgb
    return layer(2 * r, 2 * r, cx - r, cy - r, ["radial-gradient:%s-%s" % (col, end)])


def draw(fill, prims, stroke="none", width=1):
    return ["-fill", fill, "-stroke", stroke, "-strokewidth", str(width), "-draw", " ".join(prims)]


def soft(prims_args, blur):
    """Shapes drawn on a transparent sheet, blurred, laid over the picture."""
    return ["(", "-size", "%dx%d" % (W, H), "xc:none"] + prims_args + ["-blur", "0x%d" % blur, ")",
                                                                      "-geometry", "+0+0", "-composite"]


def text(s, x, y, size, fill, font=PFONT, stroke=None, gravity="NorthWest"):
    a = ["-gravity", gravity, "-font", font, "-pointsize", str(size), "-fill", fill]
    a += ["-stroke", stroke, "-strokewidth", "1"] if stroke else ["-stroke", "none"]
    a += ["-annotate", "+%d+%d" % (x, y), s, "-gravity", "NorthWest"]
    return a


def shadow_text(s, x, y, size, fill, shade="rgba(0,0,0,0.7)", gravity="NorthWest", font=PFONT):
    return text(s, x + 2, y + 2, size, shade, font=font, gravity=gravity) + \
        text(s, x, y, size, fill, font=font, gravity=gravity)


def circles(points, r):
    return ["circle %d,%d %d,%d" % (x, y, x + r, y) for x, y in points]


def stars(seed, count, ymax, xmin=0, xmax=W):
    rnd = random.Random(seed)
    big, small = [], []
    for _ in range(count):
        x, y = rnd.randint(xmin, xmax - 1), rnd.randint(0, ymax)
        (big if rnd.random() < 0.12 else small).append((x, y))
    out = draw("rgba(255,255,240,0.55)", ["point %d,%d" % p for p in small])
    out += draw("rgba(255,255,245,0.95)", circles(big, 1))
    return out


def tree(cx, ground, h, color):
    """A round-crowned tree silhouette."""
    r = h // 3
    prims = ["rectangle %d,%d %d,%d" % (cx - 4, ground - h // 2, cx + 4, ground)]
    prims += circles([(cx, ground - h + r), (cx - r // 2, ground - h + r + r // 2),
                      (cx + r // 2, ground - h + r + r // 3)], r)
    return draw(color, prims)


def hedge(x0, x1, top, bottom, color, bump=22):
    prims = ["rectangle %d,%d %d,%d" % (x0, top, x1, bottom)]
    prims += circles([(x, top) for x in range(x0, x1 + 1, bump * 3 // 2)], bump)
    return draw(color, prims)


def flowers(seed, n, x0, x1, y0, y1, colors, rmin=3, rmax=7):
    rnd = random.Random(seed)
    out = []
    for _ in range(n):
        x, y = rnd.randint(x0, x1), rnd.randint(y0, y1)
        r = rnd.randint(rmin, rmax) * (0.5 + (y - y0) / max(1, (y1 - y0)))
        out += draw(rnd.choice(colors), circles([(x, y)], max(1, int(r))))
    return out


def petals(seed, n, color, area=(0, 0, W, H), size=(5, 9)):
    rnd = random.Random(seed)
    prims = []
    for _ in range(n):
        x = rnd.randint(area[0], area[2])
        y = rnd.randint(area[1], area[3])
        a = rnd.randint(0, 179)
        s = rnd.randint(*size)
        prims.append("push graphic-context translate %d,%d rotate %d ellipse 0,0 %d,%d 0,360 pop graphic-context"
                     % (x, y, a, s, max(2, s // 2)))
    return draw(color, prims)


# ---------------------------------------------------------------- the garden gate

def gate(open_, night=False, lang="ja"):
    if night:
        a = base("#070b22", "#2a3a70", horizon=330, ground="#0d1512")
        a += glow(440, 110, 130, (200, 215, 255), 0.55)
        a += draw("#f4f1dc", circles([(440, 110)], 58))
        a += draw("rgba(200,195,170,0.5)", circles([(420, 95), (458, 128), (432, 132)], 9))
        a += stars(11, 160, 300)
        hill, hedge_c, stone, iron, path = "#151c38", "#0b1a12", "#3f4660", "#05070c", "#3a3f55"
    else:
        a = base("#2e1f4f", "#f7a25c", horizon=340, ground="#1d2a1a")
        a += glow(320, 305, 220, (255, 190, 110), 0.8)
        a += draw("#ffd98a", circles([(320, 312)], 42))
        a += stars(3, 40, 120)
        hill, hedge_c, stone, iron, path = "#5b3a5e", "#1f3b22", "#6e6470", "#17130f", "#8a6b4a"
    # far hills
    a += draw(hill, ["polygon 0,330 80,300 170,318 260,296 330,312 420,290 520,312 640,295 640,345 0,345"])
    # ground and path
    a += draw("#1d2a1a" if not night else "#0d1512", ["rectangle 0,340 640,480"])
    a += draw(path, ["polygon 252,385 388,385 560,480 80,480"])
    a += draw("rgba(0,0,0,0.18)", ["polygon 300,385 340,385 360,480 280,480"])
    # the garden seen through the gate
    if open_:
        inner = ["-size", "180x185", "gradient:#f6b26b-#f9d79a" if not night else "gradient:#1b2a55-#3b4f80"]
        a += layer(180, 185, 230, 200, inner)
        a += draw("#2f5a33", ["rectangle 230,330 410,385"])
        a += tree(262, 335, 90, "#2d5230") + tree(378, 335, 100, "#2a4c2e") + tree(320, 330, 60, "#3a6b3c")
        a += draw("#e8c48a", ["polygon 300,385 340,385 328,332 312,332"])
        a += flowers(5, 60, 232, 408, 335, 382, ["#f7d1e0", "#ffffff", "#f2a7c0", "#ffe38a"], 1, 3)
        a += glow(320, 300, 90, (255, 230, 170), 0.55)
    # hedges
    a += hedge(-10, 200, 215, 395, hedge_c) + hedge(440, 650, 215, 395, hedge_c)
    a += flowers(9, 40, 0, 195, 240, 390, ["#e87aa0", "#f5c0d0", "#ffffff"] if not night else ["#6a6f96", "#8c90b8"], 2, 4)
    a += flowers(10, 40, 445, 640, 240, 390, ["#e87aa0", "#f5c0d0", "#ffffff"] if not night else ["#6a6f96", "#8c90b8"], 2, 4)
    # pillars
    for x in (195, 415):
        a += draw(stone, ["rectangle %d,150 %d,392" % (x, x + 30)], "#2a2530", 1)
        a += draw(stone, ["rectangle %d,140 %d,152" % (x - 5, x + 35)], "#2a2530", 1)
        a += draw(stone, circles([(x + 15, 126)], 12), "#2a2530", 1)
    # arch and plaque
    a += ["-fill", "none", "-stroke", iron, "-strokewidth", "6", "-draw", "arc 225,130 415,280 180,360"]
    if lang == "en":
        a += draw("#2a2320", ["rectangle 246,152 394,178"], "#d9b45a", 2)
        a += ["-gravity", "North", "-font", SERIF_BOLD, "-pointsize", "12", "-fill", "#e9c86c", "-stroke", "none",
              "-annotate", "+0+157", "VERMORA GARDEN", "-gravity", "NorthWest"]
    else:
        a += draw("#2a2320", ["rectangle 262,152 378,178"], "#d9b45a", 2)
        a += ["-gravity", "North", "-font", PFONT, "-pointsize", "17", "-fill", "#e9c86c", "-stroke", "none",
              "-annotate", "+0+154", "ヴェルモラ庭園", "-gravity", "NorthWest"]
    if open_:
        # the two doors swung inwards, seen almost edge-on
        for x0, x1 in ((226, 262), (378, 414)):
            near, far = (x0, x1) if x0 < 300 else (x1, x0)
            a += draw("none", ["polygon %d,205 %d,225 %d,370 %d,385" % (near, far, far, near)], iron, 4)
            for i in range(1, 4):
                x = near + (far - near) * i // 4
                a += draw("none", ["line %d,%d %d,%d" % (x, 205 + 5 * i, x, 385 - 4 * i)], iron, 3)
    else:
        bars = ["line %d,200 %d,386" % (x, x) for x in range(232, 410, 14)]
        a += draw("none", bars, iron, 4)
        a += draw("none", ["line 228,290 412,290", "line 228,210 412,210", "line 228,380 412,380"], iron, 4)
        a += draw("none", circles([(320, 290)], 14), iron, 4)
        a += draw("none", ["line 320,200 320,386"], iron, 6)
        a += draw("#c9a04a", circles([(320, 290)], 4))
    return a


# ---------------------------------------------------------------- scenes

def cg_letter(lang="ja"):
    a = ["-size", "%dx%d" % (W, H), "gradient:#6a4428-#2a180c"]
    rnd = random.Random(1)
    grain = ["line 0,%d 640,%d" % (y, y + rnd.randint(-12, 12)) for y in range(8, 480, 11)]
    a += draw("none", grain, "rgba(30,15,5,0.35)", 1)
    a += glow(95, 120, 200, (255, 200, 120), 0.55)
    # candle
    a += draw("#efe6cf", ["rectangle 80,120 110,240"], "#b8aa88", 1)
    a += draw("#b08a50", ["ellipse 95,240 40,9 0,360"])
    a += draw("#ffe9a0", ["ellipse 95,98 7,18 0,360"])
    a += draw("#fff8e0", ["ellipse 95,104 3,9 0,360"])
    # the letter
    paper = ["push graphic-context translate 370,250 rotate -6",
             "rectangle -200,-190 200,190 pop graphic-context"]
    a += draw("rgba(0,0,0,0.35)", [p.replace("370,250", "378,260") for p in paper])
    a += draw("#f4ead2", paper, "#cbbd98", 1)
    ink = "#3b2a1c"
    if lang == "en":
        # (text, size, x, y) in the letter's own frame; no apostrophes: -draw quotes with them
        lines = [("Dear Chinatsu,", 23, -165, -150), ("On the night of the", 26, -165, -92),
                 ("August full moon,", 26, -165, -54), ("pass through the gate", 26, -165, -16),
                 ("of Vermora Garden.", 26, -165, 22), ("Chiyo", 26, 30, 100)]
        for s, size, x, dy in lines:
            a += ["-font", SERIF_ITALIC, "-pointsize", str(size), "-fill", ink, "-stroke", "none",
                  "-draw", "push graphic-context translate 370,250 rotate -6 text %d,%d '%s' pop graphic-context"
                  % (x, dy, s)]
    else:
        lines = [("ちなつへ", 22, -150), ("八月の満月の夜、", 26, -85),
                 ("ヴェルモラ庭園の門を", 26, -40), ("くぐりなさい。", 26, 5), ("千代", 24, 110)]
        for s, size, dy in lines:
            a += ["-font", PFONT, "-pointsize", str(size), "-fill", ink, "-stroke", "none",
                  "-draw", "push graphic-context translate 370,250 rotate -6 text %d,%d '%s' pop graphic-context"
                  % (-165 if s != "千代" else 90, dy, s)]
    # a pressed flower on the letter
    a += petals(2, 0, "#fff")
    for k in range(5):
        ang = k * 72
        x = 500 + 18 * math.cos(math.radians(ang))
        y = 380 + 18 * math.sin(math.radians(ang))
        a += draw("rgba(235,150,175,0.9)",
                  ["push graphic-context translate %d,%d rotate %d ellipse 0,0 14,7 0,360 pop graphic-context"
                   % (x, y, ang)])
    a += draw("#f1d36b", circles([(500, 380)], 6))
    a += draw("none", ["line 500,386 470,440"], "#6b8a4a", 2)
    return a


def cg_fountain():
    a = base("#27335e", "#e8936a", horizon=330, ground="#2c4a2c")
    a += glow(470, 320, 200, (255, 180, 120), 0.6)
    a += stars(4, 30, 100)
    a += hedge(-10, 650, 300, 340, "#1e3a24", 16)
    a += tree(60, 330, 200, "#183020") + tree(150, 330, 150, "#1c3624")
    a += tree(560, 330, 210, "#183020") + tree(480, 330, 140, "#1c3624")
    a += draw("#2c4a2c", ["rectangle 0,335 640,480"])
    a += flowers(21, 120, 0, 640, 345, 470, ["#e46f93", "#f6c0d2", "#ffffff", "#ffd56b", "#b88ce0"], 2, 5)
    # basin
    a += draw("#8e877c", ["ellipse 320,400 200,52 0,360"], "#5a544c", 2)
    a += draw("#4f7ba8", ["ellipse 320,392 180,38 0,360"])
    a += draw("rgba(255,200,150,0.35)", ["ellipse 380,392 60,10 0,360"])
    # column and bowls
    a += draw("#b0a898", ["rectangle 306,262 334,395"], "#6d6658", 2)
    a += draw("#b8b0a0", ["ellipse 320,262 78,17 0,360"], "#6d6658", 2)
    a += draw("#4f7ba8", ["ellipse 320,259 66,10 0,360"])
    a += draw("#b0a898", ["rectangle 314,205 326,260"], "#6d6658", 1)
    a += draw("#b8b0a0", ["ellipse 320,205 28,7 0,360"], "#6d6658", 1)
    # water
    arcs = []
    for dx in (-60, -40, -20, 20, 40, 60):
        arcs.append("bezier 320,196 %d,150 %d,205 %d,258" % (320 + dx // 2, 320 + dx, 320 + dx + dx // 4))
    for dx in (-150, -110, 110, 150):
        arcs.append("bezier %d,262 %d,270 %d,330 %d,388" % (320 + dx // 2, 320 + dx, 320 + dx, 320 + dx))
    a += ["-fill", "none", "-stroke", "rgba(215,235,255,0.75)", "-strokewidth", "3", "-draw", " ".join(arcs)]
    a += draw("rgba(230,245,255,0.9)", circles([(320, 188)], 5))
    rnd = random.Random(8)
    drops = [(rnd.randint(230, 410), rnd.randint(170, 260)) for _ in range(40)]
    a += draw("rgba(235,248,255,0.85)", circles(drops, 1))
    # small rainbow in the spray
    for i, c in enumerate(["255,80,80", "255,200,80", "120,220,120", "100,150,255"]):
        a += ["-fill", "none", "-stroke", "rgba(%s,0.22)" % c, "-strokewidth", "3",
              "-draw", "arc %d,%d %d,%d 200,340" % (250 + 3 * i, 170 + 3 * i, 390 - 3 * i, 300 - 3 * i)]
    return a


def greenhouse_body(a):
    a += glow(320, 290, 260, (255, 200, 110), 0.55)
    a += draw("rgba(255,200,110,0.35)", ["ellipse 320,415 230,30 0,360"])
    a += draw("#f2c46d", ["polygon 170,232 320,150 470,232 470,400 170,400"])
    # plants inside
    a += draw("#7a8f3c", circles([(205, 385), (250, 375), (395, 380), (440, 388)], 26))
    a += draw("#93a84a", circles([(225, 360), (420, 362)], 18))
    a += draw("#fff6d8", circles([(320, 350)], 14))
    frame = "#2a2a22"
    lines = ["line %d,%d %d,400" % (x, 232 - (x - 170) * 82 // 150 if x <= 320 else 232 - (470 - x) * 82 // 150, x)
             for x in range(200, 470, 30)]
    lines += ["line 170,290 470,290", "line 170,345 470,345", "line 170,232 470,232"]
    a += draw("none", lines, frame, 2)
    a += draw("none", ["polygon 170,232 320,150 470,232 470,400 170,400"], frame, 4)
    a += draw("#c99a45", ["rectangle 298,330 342,400"], frame, 3)
    a += draw("#d8b56a", circles([(335, 368)], 3))
    return a


def cg_greenhouse():
    a = base("#0b1030", "#2b3c6e", horizon=330, ground="#16241a")
    a += glow(530, 90, 110, (220, 230, 255), 0.5)
    a += draw("#f6f3e0", circles([(530, 90)], 34))
    a += stars(6, 180, 300)
    a += draw("#16241a", ["rectangle 0,330 640,480"])
    a += tree(70, 360, 230, "#0a140e") + tree(590, 360, 250, "#0a140e")
    a = greenhouse_body(a)
    a += hedge(-10, 150, 380, 480, "#0c1a10", 18) + hedge(490, 650, 385, 480, "#0c1a10", 18)
    a += draw("#3a3a44", ["polygon 300,400 340,400 380,480 260,480"])
    return a


def cg_flower():
    a = ["-size", "%dx%d" % (W, H), "gradient:#0f2a2e-#0a1612"]
    # glass roof frame and a beam of moonlight
    a += draw("none", ["line 0,120 320,0", "line 640,120 320,0", "line 0,120 640,120"] +
              ["line %d,%d %d,%d" % (x, 120 - abs(320 - x) * 0 - (320 - abs(320 - x)) * 120 // 320, x, 480)
               for x in range(40, 640, 80)], "rgba(140,180,170,0.35)", 2)
    a += soft(draw("rgba(200,220,255,0.35)", ["polygon 260,0 380,0 440,480 200,480"]), 18)
    a += glow(320, 230, 220, (230, 240, 255), 0.7)
    # leaves
    rnd = random.Random(12)
    leaves = []
    for _ in range(26):
        x = rnd.choice([rnd.randint(0, 200), rnd.randint(440, 640)])
        y = rnd.randint(200, 480)
        leaves.append("push graphic-context translate %d,%d rotate %d ellipse 0,0 55,18 0,360 pop graphic-context"
                      % (x, y, rnd.randint(-70, 70)))
    a += draw("#1f4a2a", leaves, "#2f6a3a", 1)
    # stem
    a += draw("none", ["bezier 320,300 310,380 330,420 318,480"], "#3f7a3a", 6)
    a += draw("#3f7a3a", ["push graphic-context translate 300,400 rotate -30 ellipse 0,0 40,12 0,360 pop graphic-context",
                          "push graphic-context translate 342,430 rotate 25 ellipse 0,0 40,12 0,360 pop graphic-context"])
    # the moon flower: two rings of petals
    for ring, (count, length, wid, fill, off) in enumerate(((10, 95, 30, "rgba(235,240,255,0.92)", 0),
                                                           (8, 62, 22, "rgba(255,255,255,0.97)", 22))):
        prims = []
        for k in range(count):
            ang = off + k * 360 / count
            prims.append("push graphic-context translate 320,235 rotate %.1f ellipse 0,-%d %d,%d 0,360 pop graphic-context"
                         % (ang, length // 2 + 8, wid, length // 2))
        a += draw(fill, prims, "rgba(180,200,230,0.8)", 1)
    a += draw("#f7e08a", circles([(320, 235)], 16))
    a += draw("#d9b84a", circles([(314, 230), (326, 233), (320, 242), (312, 240), (328, 242)], 3))
    rnd = random.Random(13)
    sparkles = [(rnd.randint(150, 490), rnd.randint(60, 400)) for _ in range(45)]
    a += draw("rgba(255,255,230,0.9)", circles(sparkles, 1))
    return a


def lantern(x, y, s):
    """A stone lantern standing at ground point (x, y), scale s."""
    a = glow(int(x), int(y - 60 * s), int(70 * s), (255, 170, 80), 0.7)
    p = lambda dx, dy: "%d,%d" % (x + dx * s, y + dy * s)
    a += draw("#5d5a60", ["polygon %s %s %s %s" % (p(-6, 0), p(6, 0), p(6, -40), p(-6, -40))])
    a += draw("#6d6a70", ["polygon %s %s %s %s" % (p(-16, -40), p(16, -40), p(12, -46), p(-12, -46))])
    a += draw("#ffc266", ["polygon %s %s %s %s" % (p(-11, -46), p(11, -46), p(11, -72), p(-11, -72))], "#4a4650", max(1, int(2 * s)))
    a += draw("#4a4650", ["polygon %s %s %s" % (p(-22, -72), p(22, -72), p(0, -90))])
    a += draw("#4a4650", circles([(x, y - 92 * s)], max(1, int(4 * s))))
    return a


def cg_lanterns(moon=True):
    a = base("#070b22", "#1f2d50", horizon=260, ground="#0d1812")
    a += stars(7, 200, 250)
    if moon:
        a += draw("#f3efdc", circles([(120, 70)], 22))
        a += glow(120, 70, 70, (220, 225, 255), 0.4)
    a += tree(40, 270, 220, "#09120c") + tree(600, 270, 240, "#09120c")
    a += hedge(-10, 650, 240, 280, "#0b1a10", 14)
    a += draw("#0d1812", ["rectangle 0,262 640,480"])
    a += draw("#3d3b45", ["polygon 305,262 335,262 560,480 80,480"])
    stones = []
    for i in range(1, 9):
        t = (i / 9.0) ** 1.7
        y = 262 + t * 218
        half = 15 + t * 225
        stones.append("line %d,%d %d,%d" % (320 - half, y, 320 + half, y))
    a += draw("none", stones, "#2a2930", 2)
    a += draw("rgba(255,170,80,0.12)", ["polygon 305,262 335,262 560,480 80,480"])
    for i, t in enumerate((0.05, 0.2, 0.45, 0.85)):
        y = 262 + t * 218
        half = 15 + t * 225
        s = 0.3 + t * 1.5
        a += lantern(320 - half - 30 * s, y, s) + lantern(320 + half + 30 * s, y, s)
    return a


def night_sky(seed):
    a = ["-size", "%dx%d" % (W, H), "gradient:#04061a-#2a3370"]
    a += soft(draw("rgba(200,210,255,0.35)",
                   ["push graphic-context translate 320,180 rotate -28 ellipse 0,0 420,45 0,360 pop graphic-context"]), 25)
    a += stars(seed, 420, 380)
    rnd = random.Random(seed + 1)
    band = []
    for _ in range(260):
        u = rnd.uniform(-400, 400)
        v = rnd.gauss(0, 22)
        ang = math.radians(-28)
        band.append((320 + u * math.cos(ang) - v * math.sin(ang), 180 + u * math.sin(ang) + v * math.cos(ang)))
    a += draw("rgba(255,255,255,0.7)", ["point %d,%d" % p for p in band])
    # hill and the garden below
    a += draw("#08100c", ["ellipse 320,560 520,170 0,360"])
    a += tree(40, 430, 170, "#060c08") + tree(600, 420, 190, "#060c08")
    a += draw("rgba(255,180,90,0.8)", circles([(150, 452), (180, 458), (470, 455), (505, 450)], 2))
    # two figures sitting in the grass, seen from behind
    a += draw("#020403", ["ellipse 290,405 26,34 0,360", "ellipse 350,402 28,38 0,360"])
    a += draw("#020403", circles([(290, 362)], 13) + circles([(350, 355)], 13))
    a += draw("#020403", ["ellipse 350,347 28,5 0,360", "ellipse 350,340 14,10 180,360"])
    a += draw("#020403", ["polygon 277,362 276,390 286,378", "polygon 303,362 304,390 294,378"])
    return a


def cg_sky():
    return night_sky(30)


def cg_shooting_star():
    a = night_sky(30)
    segs = []
    for i in range(24):
        x0, y0 = 180 + i * 12, 60 + i * 5
        alpha = 0.05 + 0.9 * i / 24
        segs += ["-stroke", "rgba(255,250,220,%.2f)" % alpha, "-strokewidth", "%d" % (1 + i // 8),
                 "-draw", "line %d,%d %d,%d" % (x0, y0, x0 + 12, y0 + 5)]
    a += segs
    a += glow(468, 180, 40, (255, 250, 220), 0.9)
    a += draw("#ffffff", circles([(468, 180)], 4))
    return a


def cg_dawn(with_petals=True):
    a = ["-size", "%dx%d" % (W, H), "xc:#3f6a3a"]
    a += layer(W, 300, 0, 0, ["gradient:#7fa4d6-#ffd8a0"])
    a += glow(320, 300, 260, (255, 220, 150), 0.9)
    a += draw("#fff2c4", circles([(320, 300)], 48))
    a += draw("#c8a0b8", ["polygon 0,300 90,280 200,292 300,276 420,290 520,278 640,290 640,320 0,320"])
    a += draw("#4e7a44", ["rectangle 0,300 640,480"])
    a += draw("rgba(255,220,160,0.35)", ["rectangle 0,300 640,330"])
    a += tree(50, 320, 170, "#3d6238") + tree(590, 320, 190, "#3d6238") + tree(130, 315, 110, "#4a7042")
    # flower beds opening in the sun
    a += draw("#3b6a36", ["ellipse 120,440 190,70 0,360", "ellipse 530,445 180,65 0,360"])
    a += flowers(40, 160, 0, 300, 380, 480, ["#ffffff", "#ffd0e0", "#f7a0bc", "#ffe28a"], 3, 7)
    a += flowers(41, 160, 360, 640, 385, 480, ["#ffffff", "#ffd0e0", "#f7a0bc", "#ffe28a"], 3, 7)
    a += draw("#d9c29a", ["polygon 300,330 340,330 420,480 220,480"])
    if with_petals:
        a += petals(42, 70, "rgba(255,205,220,0.9)")
        a += petals(43, 40, "rgba(255,255,255,0.85)", size=(4, 7))
    return a


def cg_moon_gate(lang="ja"):
    return gate(False, night=True, lang=lang) + petals(50, 1, "rgba(255,255,255,0.95)", (300, 440, 340, 460), (8, 9))


# ---------------------------------------------------------------- title and system pictures

def title_picture(lang="ja"):
    a = cg_lanterns(moon=False)
    a += soft(draw("rgba(0,0,0,0.55)", ["rectangle 0,0 640,150"]), 30)
    a += glow(320, 80, 260, (255, 200, 130), 0.25)
    if lang == "en":
        a += shadow_text("Vermora Garden", 0, 36, 58, "#f4dc9a", gravity="North", font=SERIF)
        a += shadow_text("— a summer night’s tale —", 0, 118, 18, "#e8d8b0", gravity="North", font=SERIF_ITALIC)
    else:
        a += shadow_text("ヴェルモラ庭園", 0, 38, 62, "#f4dc9a", gravity="North")
        a += shadow_text("― Vermora Garden ―", 0, 118, 18, "#e8d8b0", gravity="North")
    # a quiet panel where the seven buttons lie
    a += draw("rgba(8,12,20,0.82)", ["roundrectangle 166,288 397,474 10,10"], "rgba(220,190,120,0.6)", 1)
    return a


def startup_picture(lang="ja"):
    a = ["-size", "%dx%d" % (W, H), "radial-gradient:#26305e-#05060f"]
    a += stars(60, 120, 480)
    a += glow(320, 140, 90, (240, 235, 200), 0.45)
    a += draw("#f4f0d8", circles([(320, 140)], 40))
    a += draw("#1a2148", circles([(338, 128)], 38))
    if lang == "en":
        a += shadow_text("Vermora Garden", 0, 222, 54, "#f2e6c4", gravity="North", font=SERIF)
        a += text("— one promise, one summer night —", 0, 310, 20, "#c8c0a8", font=SERIF_ITALIC, gravity="North")
    else:
        a += shadow_text("ヴェルモラ庭園", 0, 220, 56, "#f2e6c4", gravity="North")
        a += text("― 夏の夜の、ひとつの約束 ―", 0, 310, 20, "#c8c0a8", gravity="North")
    a += petals(61, 14, "rgba(255,210,225,0.8)", (60, 360, 580, 460))
    return a


def disclaimer_picture(lang="ja"):
    a = ["-size", "%dx%d" % (W, H), "gradient:#0e1a14-#050a08"]
    a += draw("none", ["rectangle 30,30 610,450"], "#b89a52", 2)
    a += draw("none", ["rectangle 38,38 602,442"], "rgba(184,154,82,0.5)", 1)
    for cx, cy, ang in ((30, 30, 45), (610, 30, 135), (30, 450, -45), (610, 450, -135)):
        a += draw("#4f8a4a", ["push graphic-context translate %d,%d rotate %d ellipse 22,0 20,7 0,360 pop graphic-context"
                              % (cx, cy, ang)])
        a += draw("#e8a0b8", circles([(cx, cy)], 5))
    if lang == "en":
        a += text("A Word of Welcome", 0, 110, 30, "#e9d29a", font=SERIF, gravity="North")
        lines = ["This story is a work of fiction.",
                 "Its people, groups and places have",
                 "no connection to any that really exist.",
                 "",
                 "Please take your time and enjoy",
                 "the garden on this summer night."]
        font = SANS
    else:
        a += text("ごあいさつ", 0, 110, 30, "#e9d29a", gravity="North")
        lines = ["この物語はフィクションです。",
                 "登場する人物・団体・場所は、",
                 "実在のものとは関係ありません。",
                 "",
                 "夏の夜の庭園を、",
                 "どうぞごゆっくりお楽しみください。"]
        font = PFONT
    for i, s in enumerate(lines):
        if s:
            a += text(s, 0, 185 + i * 36, 22, "#e8e4d8", font=font, gravity="North")
    return a


def nothing_picture(small=False, lang="ja"):
    a = ["-size", "%dx%d" % (W, H), "gradient:#26302a-#121814"]
    a += draw("none", ["rectangle 12,12 628,468"], "#5a6a5a", 3)
    # a closed bud
    a += draw("none", ["bezier 320,330 316,380 326,410 320,440"], "#4f7a48", 6)
    a += draw("#4f7a48", ["push graphic-context translate 300,395 rotate -30 ellipse 0,0 34,11 0,360 pop graphic-context"])
    a += draw("#d8d2c0", ["ellipse 320,290 34,52 0,360"], "#8a8474", 2)
    a += draw("#4f7a48", ["polygon 290,300 320,345 350,300 320,320"])
    if small and lang == "en":
        a += text("?", 0, 60, 110, "#cfc8b0", font=SANS, gravity="North")
    elif small:
        a += text("？", 0, 60, 110, "#cfc8b0", gravity="North")
    elif lang == "en":
        a += text("A picture not yet seen", 0, 112, 30, "#cfc8b0", font=SERIF, gravity="North")
    else:
        a += text("まだ見ていない絵です", 0, 110, 30, "#cfc8b0", gravity="North")
    return a


def nowload_picture(lang="ja"):
    a = ["-size", "%dx%d" % (W, H), "gradient:#0b1030-#04060f"]
    a += stars(70, 90, 480)
    a += lantern(320, 330, 2.4)
    if lang == "en":
        a += text("Loading…", 0, 380, 30, "#f0d8a0", font=SERIF, gravity="North")
    else:
        a += text("ロード中……", 0, 380, 30, "#f0d8a0", gravity="North")
    return a


def button(label, path, fg="#f3e2b0", top="#35583a", bottom="#15281a", border="#c9a552", font=PFONT, size=16):
    a = ["-size", "211x26", "gradient:%s-%s" % (top, bottom)]
    a += draw("none", ["rectangle 0,0 210,25"], border, 1)
    a += draw("#e8a0b8", circles([(12, 13)], 3) + circles([(198, 13)], 3))
    a += ["-gravity", "Center", "-font", font, "-pointsize", str(size), "-fill", fg, "-stroke", "none",
          "-annotate", "+0+0", label]
    save_bmp(a, path)


# ---------------------------------------------------------------- the player's own pictures, in English
#
# The player draws its own title art (control Master(0)) and title buttons.
# A translation pack replaces them by control name,
# pictures/design/NAME.png.  These copy the player's drawing (the same
# gradients, shapes and gold, rgb(214,178,96)) and change only the lettering.

PLAYER_GOLD = "rgb(214,178,96)"


def design_title():
    """Master(0): a dusk sky, a hedge and a dark arch, the title in gold at the top."""
    # the sky: rgb(24,20,56) at the top, rgb(120,64,72) at 70 % (row 336), rgb(32,48,32) at the bottom
    a = ["(", "-size", "1x336", "gradient:rgb(24,20,56)-rgb(120,64,72)", ")",
         "(", "-size", "1x144", "gradient:rgb(120,64,72)-rgb(32,48,32)", ")", "-append", "-scale", "%dx%d!" % (W, H)]
    a += draw("rgb(24,56,32)", ["rectangle 0,360 639,479"])  # the hedge, 640x120 from (0,360)
    # the arch: the top half of the ellipse in 220..420 x 150..410, a 10 px pen
    # (the whole ellipse drawn on a sheet that ends at its middle, row 280) ...
    a += layer(W, 280, 0, 0, ["xc:none", "-fill", "none", "-stroke", "rgb(20,16,12)", "-strokewidth", "10",
                              "-draw", "ellipse 319.5,279.5 100,130 0,360"])
    # ... and its two legs, x 220 and 420 from y 280 to 420, the pen's square ends included
    a += draw("rgb(20,16,12)", ["rectangle 215,275 224,424", "rectangle 415,275 424,424"])
    # the title centred in the box 0..640 x 40..120: DejaVu Serif at 40 px is
    # 38 + 10 px high, so its top lies at 40 + (80 - 48) / 2
    a += ["-gravity", "North", "-font", SERIF, "-pointsize", "40", "-fill", PLAYER_GOLD, "-stroke", "none",
          "-annotate", "+0+56", "Vermora Garden", "-gravity", "NorthWest"]
    return a


def design_button(label):
    """A title button: a dark brown gradient, a 1 px gold frame, the label centred at 16 px."""
    a = ["-size", "211x26", "gradient:rgb(60,36,28)-rgb(24,12,10)"]
    a += draw(PLAYER_GOLD, ["rectangle 0,0 210,0", "rectangle 0,25 210,25", "rectangle 0,0 0,25",
                            "rectangle 210,0 210,25"])
    # DejaVu Sans at 16 px is 15 + 4 px high: its top at (26 - 19) / 2
    a += ["-gravity", "North", "-font", SANS, "-pointsize", "16", "-fill", PLAYER_GOLD, "-stroke", "none",
          "-annotate", "+0+3", label, "-gravity", "NorthWest"]
    return a


def design_pictures(folder):
    os.makedirs(folder, exist_ok=True)
    save_png(design_title(), os.path.join(folder, "Master(0).png"))
    # the player's other buttons read NEW GAME and LOAD GAME
    save_png(design_button("QUIT GAME"), os.path.join(folder, "EndImage.png"))


CGS = [cg_letter, lambda: gate(False), lambda: gate(True), cg_fountain, cg_greenhouse, cg_flower,
       cg_lanterns, cg_sky, cg_shooting_star, cg_dawn, cg_moon_gate]
# the CGs with lettering, drawn again in English: the letter and the gate's plaque
EN_CGS = {1: lambda: cg_letter("en"), 2: lambda: gate(False, lang="en"), 3: lambda: gate(True, lang="en"),
          11: lambda: cg_moon_gate("en")}

# (file, label): the Japanese and the English caption of each green button
BUTTONS = [("NewGame", "はじめから", "New Game"), ("loadGame", "つづきから", "Continue"),
           ("cgagain", "ＣＧ鑑賞", "CG Gallery"), ("sceneagain", "シーン回想", "Scene Replay"),
           ("music", "音楽鑑賞", "Music Room"), ("anime", "動画鑑賞", "Movie Room"),
           ("End", "ゲーム終了", "Quit Game"), ("back", "もどる", "Back")]


def cg(make, data, small, n):
    save_jpg(list(make()), os.path.join(data, "%03d.jpg" % n))
    convert([os.path.join(data, "%03d.jpg" % n), "-resize", "160x120!", "-strip", "-quality", "88",
             os.path.join(small, "%03d.jpg" % n)])


def system_pictures(data, small, lang):
    """The title, startup, greeting, "not seen yet" and loading pictures and the buttons, in one language."""
    save_jpg(title_picture(lang), os.path.join(data, "題名.jpg"))
    save_jpg(startup_picture(lang), os.path.join(data, "題字.jpg"))
    save_bmp(disclaimer_picture(lang), os.path.join(data, "お断り.bmp"))
    save_jpg(nothing_picture(lang=lang), os.path.join(data, "nothing.jpg"))
    save_jpg(nothing_picture(small=True, lang=lang), os.path.join(small, "nothing.jpg"), size=(160, 120))
    save_jpg(nowload_picture(lang), os.path.join(data, "nowload.jpg"))
    en = lang == "en"
    font = dict(font=SANS, size=14) if en else {}
    for name, ja, english in BUTTONS:
        button(english if en else ja, os.path.join(data, name + ".bmp"), **font)
    button("???" if en else "？？？", os.path.join(data, "hatena.bmp"), fg="#a0a0a0", top="#3a3a3a",
           bottom="#1a1a1a", border="#707070", **font)
    for i in range(1, 7):
        button("Load %d" % i if en else "ロード" + "０１２３４５６"[i], os.path.join(data, "load%d.bmp" % i),
               top="#3a3f66", bottom="#161a30", **font)


def main():
    os.makedirs(SMALL, exist_ok=True)
    for n, make in enumerate(CGS, 1):
        cg(make, DATA, SMALL, n)
    system_pictures(DATA, SMALL, "ja")
    print("pictures written to", DATA)
    os.makedirs(EN_SMALL, exist_ok=True)
    for n, make in sorted(EN_CGS.items()):
        cg(make, EN_DATA, EN_SMALL, n)
    system_pictures(EN_DATA, EN_SMALL, "en")
    print("English pictures written to", EN_DATA)
    design_pictures(EN_DESIGN)
    print("English pictures of the player's own controls written to", EN_DESIGN)


if __name__ == "__main__":
    main()
