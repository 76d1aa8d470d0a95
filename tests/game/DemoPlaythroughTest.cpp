// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DemoScript.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

using namespace teien;
using test::runScript;
using test::TempGame;

// Both endings, every extra, a save and a load: the demo as a player meets it.
TEST(DemoPlaythrough, BothEndingsEveryExtraSaveAndLoad) {
    TempGame game(std::filesystem::path(TEIEN_DEMO_DIR), true);
    const std::string script = test::demoPlaythroughScript();
    auto r = runScript(game, script);
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_TRUE(r.starting("msgbox").empty()) << r.starting("msgbox")[0];
    EXPECT_EQ(game.read("save3.dat"), " 2 \r\n");
    EXPECT_EQ(game.read("endlist.dat"), "4\r\n1\r\n1\r\n1\r\n1\r\n");
    // Every CG but the lantern path's (7) has been seen on these two routes.
    std::string cg = "11\r\n";
    for (int i = 1; i <= 11; ++i)
        cg += i == 7 ? "#FALSE#\r\n" : "#TRUE#\r\n";
    EXPECT_EQ(game.read("cgmode.dat"), cg);
    EXPECT_TRUE(r.has("mci Open \"%GAME%\\midi\\月の帰り道.mid\" alias MIDI1 => \"\""));
    EXPECT_TRUE(r.has("load CGPic(0) %GAME%\\data\\smallsize\\001.jpg"));
    EXPECT_TRUE(r.has("mmc FileName=%GAME%\\avi\\噴水.mpg"));
    EXPECT_EQ(r.starting("write %GAME%\\save").size(), 1u);
    // The demo folder itself is untouched: the test played a copy.
    EXPECT_EQ(TempGame(std::filesystem::path(TEIEN_DEMO_DIR), true).read("endlist.dat"),
              "4\r\n0\r\n0\r\n0\r\n0\r\n");
}
