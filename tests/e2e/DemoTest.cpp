// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Harness.h"

#include <gtest/gtest.h>

using namespace teien;
using test::runScript;
using test::TempGame;

// Plays the demo once from a new game through two choices to an ending, then checks the files and
// pictures this leaves behind. The save is made while the second choice is open, so it must come
// before the click that answers it.
TEST(Demo, TakesABranchSavesAndReachesAnEnding) {
    TempGame game(std::filesystem::path(TEIEN_DEMO_DIR), true);
    auto r = runScript(game, test::kNewGame + "wait 2500\n" + test::readOn(30) +
                                 "expect imgSel(0) visible 1\nclick lblSel(0)\nwait 2500\n" +
                                 test::readOn(30) +
                                 "expect imgSel(0) visible 1\n"
                                 "menu システム/セーブ/セーブ３\nclick imgSel(0)\nwait 2500\n" +
                                 test::readOn(30) + "expect NewGameImage visible 1\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_TRUE(r.starting("msgbox").empty());
    EXPECT_EQ(game.read("save3.dat"), " 2 \r\n");
    // One ending opens two of the four extras, the gallery and the music room.
    EXPECT_EQ(game.read("endlist.dat"), "4\r\n1\r\n0\r\n1\r\n0\r\n");
    EXPECT_TRUE(r.has("load Picture1 %GAME%\\data\\005.jpg"));  // the greenhouse branch
    EXPECT_FALSE(r.has("load Picture1 %GAME%\\data\\007.jpg")); // not the lantern path
}
