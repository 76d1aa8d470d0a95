#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Teien developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Write the scenario "datafile", the list files and the starting record files.

All text files are code page 932 with CR LF line ends.
Usage: make_text.py GAME_DIR
"""
import os
import sys

GAME = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")

# Numbered pictures made by make_pictures.py (Data/001.jpg ... Data/011.jpg).
CG_COUNT = 11

MUSIC = ["ソウマのテーマ", "黄昏の門", "星の庭", "月の帰り道"]
VIDEOS = ["噴水", "花吹雪"]
SCENES = [
    "黄昏の門をくぐって",
    "月下の温室",
    "灯籠の小道",
    "夜明けの約束",
    "門の向こうの月",
]

# The story.  One list item per line of the file.  A line "." ends a page.
SCENARIO = r"""
.c 1
祖母が遺した手紙には、一行だけが書かれていた。
「八月の満月の夜、
　ヴェルモラ庭園の門をくぐりなさい」
.y midi\黄昏の門.mid
その名を、私は一度も聞いたことがなかった。
古い地図の端に、鉛筆で描かれた小さな丸。
それが祖母の残した、ただひとつの道しるべ。
.
.h 1
.c 2
夕暮れの丘を登りきると、錆びた鉄の門が現れた。
左右には、背の高い生け垣がどこまでも続いている。
門の上の古い札には、かすれた金の文字。
――ヴェルモラ庭園。
.
.n se\door.wav
冷たい格子に手を触れると、
門は、ぎい、と低い音を立てた。
まるで、ずっと誰かを待っていたかのように。
.
.a 2
門の向こうに、橙色に染まった小道が延びていた。
花の香りが、風に乗って流れてくる。
.
.v voice\souma01.wav
「ようこそ、ヴェルモラ庭園へ」
小道の先に、麦わら帽子の青年が立っていた。
.
「僕はソウマ。この庭の、庭守をしています」
「あなたが来ることは、知っていましたよ。
　千代さんのお孫さん、ですよね」
千代。それは、祖母の名前だった。
.
不思議な人だった。
夕日の中で、その輪郭だけが淡く透けて見える。
「さあ、庭を案内しましょう。月が昇る前に」
.
.c 4
.r se\water.wav
ソウマに案内されて、庭の中央へ。
白い石の噴水が、夕日を受けてきらめいていた。
.
.g avi\噴水.mpg
「この噴水は、百年前から一度も止まっていない。
　千代さんは毎年ここで、水の音を聞いていました」
.
水しぶきの中に、小さな虹がかかる。
祖母もこの景色を見ていたのだと思うと、
胸の奥が少しだけ温かくなった。
.
.h 2
.n se\chime.wav
どこかで、風鈴のような音が鳴った。
空はもう、群青色に変わり始めている。
.
.p 1
.c 4
「月が昇れば、この庭は本当の姿を見せます。
　どこから見て回りましょうか」
.s
*Greenhouse
温室へ行ってみる
Skip
灯籠の小道を歩く
-
.h 5
.c 7
噴水の脇から、石畳の小道が奥へと続いていた。
両側に並んだ灯籠に、ひとつ、またひとつと
ひとりでに明かりが灯っていく。
.
「灯籠は、訪れた人の数だけ灯るんです。
　今夜は、あなたの分がひとつ増えました」
.
ソウマは、いちばん古い灯籠をそっと撫でた。
「これは、千代さんが初めて来た夜の灯です」
その灯りは、どの灯籠よりも優しく揺れていた。
.
.h 6
.j *Sky
.*Greenhouse
.h 3
.c 5
噴水の裏手に、ガラスの温室が建っていた。
夜の中で、そこだけが琥珀色に光っている。
.
「中に、一年に一度だけ咲く花があります。
　月下花。千代さんが植えた花です」
.
.d 5
扉を開けると、甘い香りがあふれ出した。
温室の真ん中で、白い花が静かに開いていく。
.
花びらは月の光を集めて、ほのかに輝いていた。
「千代さんは、この花が咲くのを
　いつもあなたに見せたいと言っていました」
.
.h 4
.*Sky
.x midi\星の庭.mid
.c 8
やがて私たちは、庭のいちばん高い丘に出た。
見上げると、空いっぱいに星がこぼれている。
.
「ここは、千代さんの好きだった場所です」
ソウマは草の上に腰を下ろし、私も隣に座った。
.
「千代さんは毎年ここで、同じ願いをしていました。
　いつか孫と、この空を見られますように、と」
私は黙って、星の数を数えるふりをした。
.
.b 8
そのとき、夜空を一筋の光が横切った。
流れ星。思わず、小さく声が出る。
.
「願いごと、できましたか」
ソウマはそう言って、少し寂しそうに笑った。
「この庭の夜は、夜明けとともに終わります」
.
.p 2
.c 9
「夜明けまで、ここにいてもいい。
　門が閉じる前に、帰ってもいい。
　どちらを選んでも、庭はあなたを覚えています」
.s
*Dawn
庭に残って、夜明けを待つ
*Gate
門へ戻って、家へ帰る
-
.*Dawn
.h 7
.c 10
.l avi\花吹雪.mpg
私は、夜明けまで庭に残ることにした。
東の空が白み、花びらが風に舞い上がる。
.y midi\ソウマのテーマ.mid
「千代さんも、最後の年にそう言いました。
　夜明けの庭を、あなたにも見せたかったと」
.
朝日の中で、庭じゅうの花が一斉に開いていく。
ソウマの横顔が、金色の光に縁どられていた。
.
.k
「来年の満月にも、門を開けて待っています」
「うん。今度は、私がこの花を咲かせる番だね」
.
祖母の遺した一行は、約束だったのだ。
私とこの庭と、ソウマとの。
――ヴェルモラ庭園。夜明けの約束。
.
.h 8
.f 1
.f 3
.E
.*Gate
.h 9
.c 11
私は、門が閉じる前に帰ることにした。
ソウマは門の前まで、黙って送ってくれた。
.y midi\月の帰り道.mid
.v voice\souma02.wav
「また、来年の夏に」
振り返ると、門はもう月の光の中で閉じていた。
.
門の外から見る庭は、ただの暗い生け垣だった。
けれど耳を澄ますと、噴水の音がかすかに聞こえる。
.
丘を下りながら、ポケットの中に気づく。
そこには、白い花びらが一枚入っていた。
.
帰り道の空には、大きな満月。
来年の八月も、きっとこの門をくぐろう。
――ヴェルモラ庭園。門の向こうの月。
.
.h 10
.f 2
.f 4
.E
"""


def lines_of(text):
    out = text.strip("\n").split("\n")
    return out


def write_cp932(name, lines):
    data = "".join(line + "\r\n" for line in lines).encode("cp932")
    with open(os.path.join(GAME, name), "wb") as f:
        f.write(data)


def check(lines):
    """Small sanity checks of our own scenario."""
    letters = set()
    labels = set()
    targets = set()
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith(".") and len(line) > 1:
            letters.add(line[1])
            if line[1] in "*_Z":
                labels.add(line[1:])
            if line[1] == "j":
                targets.add(line[3:])
            if line[1] == "s":
                for t in (lines[i + 1], lines[i + 3]):
                    if t != "Skip":
                        targets.add(t)
                i += 5
        elif len(line) > 24:
            raise SystemExit("line too long for the text window: " + line)
        i += 1
    need = set("nvrxycabdglkjspfhE")
    missing = need - letters
    if missing:
        raise SystemExit("command letters not used: " + "".join(sorted(missing)))
    if targets - labels:
        raise SystemExit("jump targets without label: %r" % (targets - labels))


def main():
    lines = lines_of(SCENARIO)
    check(lines)
    write_cp932("datafile", lines)
    write_cp932("list.dat", [str(len(MUSIC))] + MUSIC)
    write_cp932("animelist.dat", [str(len(VIDEOS))] + VIDEOS)
    write_cp932("Scenelist.dat", [str(len(SCENES))] + SCENES)
    # Records as on a fresh installation: nothing seen, nothing unlocked.
    with open(os.path.join(GAME, "state.dat"), "wb") as f:
        f.write(b" 1 \r\n 1 \r\n 1 \r\n")
    with open(os.path.join(GAME, "cgmode.dat"), "wb") as f:
        f.write(("%d\r\n" % CG_COUNT).encode("ascii") + b"#FALSE#\r\n" * CG_COUNT)
    with open(os.path.join(GAME, "endlist.dat"), "wb") as f:
        f.write(b"4\r\n0\r\n0\r\n0\r\n0\r\n")


if __name__ == "__main__":
    main()
