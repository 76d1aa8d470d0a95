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

TEST(Saves, SixSlotsByteForByte) {
    TempGame game;
    // The first save comes after .p 12 and the next two after .p -3. Slot 3 is written twice, so
    // its final contents show that a save replaces the older one.
    auto r = test::playStory(
        game, "一\n.p 12\n二\n.\n.p -3\n三\n.\n",
        "menu システム/セーブ/セーブ３\nclick imgAhead\nmenu システム/セーブ/セーブ６\n"
        "menu システム/セーブ/セーブ３\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    // A number is written with a space behind it and, unless it is negative, one in front: "-3 "
    // but " 12 ".
    EXPECT_EQ(game.read("save6.dat"), "-3 \r\n");
    EXPECT_EQ(game.read("save3.dat"), "-3 \r\n");
    TempGame fresh;
    auto r2 = test::playStory(fresh, "一\n.\n", "menu システム/セーブ/セーブ１\n");
    // No .p was read before this save, so the slot holds 0.
    EXPECT_EQ(fresh.read("save1.dat"), " 0 \r\n");
    TempGame twelve;
    test::playStory(twelve, ".p 12\n一\n.\n", "menu システム/セーブ/セーブ２\n");
    EXPECT_EQ(twelve.read("save2.dat"), " 12 \r\n");
}

TEST(Saves, AnUnwritableSlotIsReportedAndTheGameGoesOn) {
    TempGame game;
    // A folder where the slot should be: nothing can be renamed over it.
    std::filesystem::remove(game / "save1.dat");
    // The folder has something in it, so it cannot be replaced like an empty one.
    std::filesystem::create_directories(game / "save1.dat" / "x");
    auto r = test::playStory(game, "一\n.\n二\n.\n",
                             "menu システム/セーブ/セーブ１\nclick imgAhead\n"
                             "expect Label1 caption " +
                                 test::quoted("二\n") + "\n");
    EXPECT_EQ(r.status, 0) << r.errors;
    // One failed save gives one message, and the story's next page, expected in the script, shows
    // that play went on.
    ASSERT_EQ(r.starting("msgbox").size(), 1u);
    EXPECT_NE(r.starting("msgbox")[0].find("save1.dat"), std::string::npos);
}
