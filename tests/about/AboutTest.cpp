// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/AboutDialog.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

using namespace teien;
using test::runScript;
using test::TempGame;

namespace {
// Checks the about dialog's layout and captions on objects built directly, then its behaviour in
// scripted runs that open it from the menu and read back the trace. Those scripts start with
// kOpen, which waits 3000 ms before choosing the menu entry. The run's status is asserted before
// any trace lines are counted. The counts of show and unload lines tell a dialog that was built
// again from one that stayed open.
const std::string kOpen = "wait 3000\nmenu バージョン情報\n";
}

TEST(AboutDialog, ControlsHaveTheirPlaces) {
    struct Case {
        const char* name;
        int left, top, width, height;
    };
    // The places depend on each other: the disclaimer ends at 17 + 258 = 275, which leaves 8
    // before the OK button at 283, so widening one means moving the other.
    const Case cases[] = {
        {"frmAbout", 0, 0, 382, 275},
        {"frmAbout.picIcon", 16, 16, 36, 36},
        {"frmAbout.lblTitle", 70, 24, 259, 24},
        {"frmAbout.lblVersion", 70, 48, 259, 15},
        {"frmAbout.lblDescription", 70, 72, 259, 78},
        {"frmAbout.Label1", 72, 152, 65, 17},
        {"frmAbout.Label2", 136, 152, 121, 17},
        {"frmAbout.Label3", 264, 152, 105, 17},
        {"frmAbout.lblDisclaimer", 17, 192, 258, 79},
        {"frmAbout.cmdOK", 283, 216, 92, 23},
    };
    AboutDialog d;
    for (const auto& c : cases) {
        const Control* ctl = d.control(c.name);
        ASSERT_NE(ctl, nullptr) << c.name;
        EXPECT_EQ(std::vector<int>({ctl->left, ctl->top, ctl->width, ctl->height}),
                  std::vector<int>({c.left, c.top, c.width, c.height}))
            << c.name;
    }
}

TEST(AboutDialog, VersionLineIsBuiltFromTheVersion) {
    EXPECT_EQ(VersionCaption(1, 0, 33), "ﾊﾞｰｼﾞｮﾝ 1.0.33");
    EXPECT_EQ(VersionCaption(2, 11, 0), "ﾊﾞｰｼﾞｮﾝ 2.11.0");
    // The build's own version is pinned as well: raising it fails here and in the scripts that
    // spell out 1.0.33, so those texts have to change with it.
    EXPECT_EQ(VersionCaption(TEIEN_VERSION_MAJOR, TEIEN_VERSION_MINOR, TEIEN_VERSION_PATCH),
              "ﾊﾞｰｼﾞｮﾝ 1.0.33");
}

TEST(AboutDialog, ShowsItsCaptionsFromTheMenu) {
    TempGame game;
    auto r = runScript(game, kOpen + "expect frmAbout visible 1\n"
                                     "expect frmAbout caption ﾊﾞｰｼﾞｮﾝ情報\n"
                                     "expect frmAbout.lblVersion caption \"ﾊﾞｰｼﾞｮﾝ 1.0.33\"\n"
                                     "expect frmAbout.lblTitle caption "
                                     "\"ｱﾌﾟﾘｹｰｼｮﾝ ﾀｲﾄﾙ：ヴェルモラ庭園\"\n"
                                     "expect frmAbout.cmdOK caption OK\n"
                                     "expect frmAbout.cmdOK visible 1\ndump\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    // The dot after frmAbout leaves out the dialog's own line, so 11 counts its controls; the
    // table of places above covers nine of them.
    auto lines = r.starting("control frmAbout.");
    ASSERT_EQ(lines.size(), 11u);
    // The text after the name keeps Label1 from matching a longer name and makes a hidden control
    // give false. The caption is compared from its opening quote, so it has to begin with start
    // but may go on after it.
    auto has = [&](const std::string& name, const std::string& start) {
        for (const auto& l : lines)
            if (l.rfind("control frmAbout." + name + " visible=1", 0) == 0)
                return l.find("caption=\"" + start) != std::string::npos;
        return false;
    };
    EXPECT_TRUE(has("lblDescription", "ｱﾌﾟﾘｹｰｼｮﾝの説明："));
    EXPECT_TRUE(has("Label1", "製作："));
    EXPECT_TRUE(has("Label2", "シナリオ："));
    EXPECT_TRUE(has("Label3", "声優："));
    EXPECT_TRUE(has("lblDisclaimer", "警告:"));
    // The design text of the version line is never shown.
    for (const auto& l : lines)
        EXPECT_EQ(l.find("ﾊﾞｰｼﾞｮﾝ：1.00"), std::string::npos) << l;
}

TEST(AboutDialog, EnterEscapeAndOKCloseIt) {
    for (const char* how : {"key Enter", "key Escape", "click frmAbout.cmdOK"}) {
        TempGame game;
        auto r = runScript(game, kOpen + how +
                                     "\nexpect frmAbout visible 0\n"
                                     "expect frmAbout.cmdOK visible 0\n"
                                     // Built anew: the version line again.
                                     "menu バージョン情報\n"
                                     "expect frmAbout.lblVersion caption "
                                     "\"ﾊﾞｰｼﾞｮﾝ 1.0.33\"\n");
        ASSERT_EQ(r.status, 0) << how << r.errors;
        // One unload against two shows: the first dialog was closed, and the second is still open
        // when the script ends.
        EXPECT_EQ(r.starting("unload frmAbout").size(), 1u) << how;
        EXPECT_EQ(r.starting("show frmAbout").size(), 2u) << how;
    }
}

TEST(AboutDialog, StaysOpenWhileTheStoryGoesOn) {
    TempGame game;
    game.write("datafile", test::gameText("一頁\n.\n二頁\n.\n"));
    // The new game and the page turn are clicked while the dialog is up, so it must not block the
    // main window. Label1 without a prefix is the story text there, not the dialog's label of that
    // name.
    auto r = runScript(game, kOpen + "click NewGameImage\nmenu バージョン情報\nclick imgAhead\n"
                                     "expect Label1 caption \"二頁\\r\\n\"\n"
                                     "expect frmAbout visible 1\nkey Escape\n"
                                     "expect frmAbout visible 0\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    // Chosen again while open, the same dialog comes to the front.
    EXPECT_EQ(r.starting("show frmAbout").size(), 2u);
    // The single unload comes from Escape, so choosing the entry again did not close and rebuild
    // the dialog.
    EXPECT_EQ(r.starting("unload frmAbout").size(), 1u);
}
