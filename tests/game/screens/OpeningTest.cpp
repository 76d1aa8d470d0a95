// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Harness.h"

#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

using namespace teien;
using test::RunResult;
using test::runScript;
using test::TempGame;

TEST(Opening, Timeline) {
    TempGame game;
    // A count of 4, then the values 1, 0, 2 and 0, so that open and locked entries stand side by
    // side.
    game.write("endlist.dat", "4\r\n1\r\n0\r\n2\r\n0\r\n");
    // The waits add up to both sides of each change: at 999 ms the first picture still stands, at
    // 1000 the second has come, at 2999 the buttons are still hidden and at 3000 the title is
    // dumped. The last 5000 ms leave time for a tick too many, which would show as a fourth
    // picture load below.
    auto r = runScript(game, "wait 999\nexpect Picture1 picture \"%GAME%\\Data\\題字.jpg\"\n"
                             "wait 1\nexpect Picture1 picture \"%GAME%\\Data\\お断り.bmp\"\n"
                             "expect Label1 caption \"どうぞ、心行くまでヴェルモラ庭園をお楽しみ"
                             "ください。　　　　　　　　　　　　　　　　　　　　　　　　　　　　　"
                             "　　　　　　　　　　　朧堂\"\n"
                             "wait 1999\nexpect NewGameImage visible 0\n"
                             "wait 1\ndump\nwait 5000\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    // The first six are from the dump at 3000 ms. The others are from the log of loads and music
    // commands.
    const char* lines[] = {
        "control Picture1 visible=1 enabled=1 caption=\"\" picture=\"design\"",
        "control NewGameImage visible=1 enabled=1 caption=\"\" picture=\"design\"",
        "control AnimeImage visible=1 enabled=1 caption=\"\" picture=\"design\"",
        // ExtraOpen 1: unlocked; 2 keeps the locked look here.
        "control CGImage visible=1 enabled=1 caption=\"\" picture=\"%GAME%\\Data\\cgagain.bmp\"",
        "control MusicImage visible=1 enabled=1 caption=\"\" picture=\"design\"",
        "menu システム checked=0 enabled=0",
        "load Picture1 %GAME%\\Data\\題名.jpg",
        "mci Open \"%GAME%\\midi\\ソウマのテーマ.mid\" alias MIDI1 => \"\"",
        "mci Play MIDI1 from 0 notify => \"\"",
    };
    for (auto* l : lines)
        EXPECT_TRUE(r.has(l)) << l;
    // Later ticks do nothing.
    EXPECT_EQ(r.starting("load Picture1").size(), 3u);
}

TEST(Opening, MissingRecordsCountAsNothingSeenAndBadOnesAreKept) {
    TempGame game;
    std::filesystem::remove(game / "cgmode.dat");
    // The count promises four values but the second is no number, so the file is there and cannot
    // be read as a record.
    game.write("endlist.dat", "4\r\n1\r\nx\r\n");
    auto r = runScript(game, "wait 3000\nexpect CGImage picture \"design\"\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    auto boxes = r.starting("msgbox ");
    // Exactly one message: the removed cgmode.dat causes none, the unreadable endlist.dat causes
    // one that names it.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("endlist.dat"), std::string::npos);
    EXPECT_TRUE(game.exists("endlist.dat.bad"));
    // The contents must survive unchanged under the new name, so that the player's record can
    // still be rescued by hand.
    EXPECT_EQ(game.read("endlist.dat.bad"), "4\r\n1\r\nx\r\n");
    EXPECT_TRUE(r.has("mci Play MIDI1 from 0 notify => \"\"")); // the title went on
}

TEST(Opening, MissingTitlePicturesKeepThePreviousOneAndTheThemeIsOptional) {
    TempGame game;
    std::filesystem::remove(game / "Data/お断り.bmp");
    std::filesystem::remove(game / "midi/ソウマのテーマ.mid");
    // At 1000 ms the second picture is due but gone, so the first stays. The timeline still
    // reaches the title at 3000 ms.
    auto r = runScript(game, "wait 1000\nexpect Picture1 picture \"%GAME%\\Data\\題字.jpg\"\n"
                             "wait 2000\nexpect NewGameImage visible 1\n");
    EXPECT_EQ(r.status, 0) << r.errors;
    // Neither the picture nor the theme is worth a message to the player.
    EXPECT_TRUE(r.starting("msgbox").empty());
}
