// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Harness.h"

#include <gtest/gtest.h>

using namespace teien;
using test::RunResult;
using test::runScript;
using test::TempGame;

namespace {
// Drives the load screen and the load menu by script, each run in a fresh game folder, and checks
// the trace and the controls afterwards. A slot is a small text file with the number of a save
// point, so tests write it by hand instead of playing up to a save. This story has the points 4, 5
// and 6, with a choice after 4 and music after 5; the numbers 0 and 7 are chosen because it lacks
// them. Changing its points or texts changes what the tests below expect.
const std::string kScenario = "始まり\n.\n.p 4\n.c 2\n選べ\n.s\nSkip\nはい\nSkip\nいいえ\n-\n"
                              "続き\n.\n.p 5\n.y midi\\track.mid\n.p 6\n.*x\n.\n";
} // namespace

// The load screen reuses the title's buttons: NewGameImage becomes slot 1, AnimeImage slot 6 and
// EndImage the way back. Going back must therefore restore pictures and menu state, not just hide
// something.
TEST(LoadScreen, OpensFromTheTitleAndGoesBack) {
    TempGame game;
    auto r = runScript(game, "wait 3000\nclick LoadGameImage\n"
                             "expect NewGameImage picture \"%GAME%\\Data\\load1.bmp\"\n"
                             "expect EndImage picture \"%GAME%\\Data\\back.bmp\"\n"
                             "expect AnimeImage picture \"%GAME%\\Data\\load6.bmp\"\n"
                             "expect AnimeImage visible 1\n"
                             "expect システム enabled 0\n" // reached from the first title
                             "click EndImage\nexpect EndImage picture \"%GAME%\\Data\\End.bmp\"\n"
                             "expect CGImage picture \"%GAME%\\Data\\hatena.bmp\"\n"
                             "expect システム enabled 1\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    // The title theme starts again: its open fails (the alias is taken) and it restarts.
    EXPECT_EQ(r.starting("mci Play MIDI1 from 0 notify").size(), 2u);
    // The same EndImage quits on the title, so a click handled for the wrong screen would show as
    // an exit here.
    EXPECT_NE(r.trace.back(), "exit");
}

TEST(LoadScreen, EndImageOnTheTitleEndsTheProgram) {
    TempGame game;
    auto r = runScript(game, "wait 3000\nclick EndImage\nwait 1000\n");
    // Guards the indexes below: on a shorter trace size() - 3 would wrap round to a huge number.
    ASSERT_GE(r.trace.size(), 3u);
    // The order matters as well as the lines: sound stops, the music is closed, and exit comes
    // last.
    EXPECT_EQ(r.trace[r.trace.size() - 3], "snd NULL 1");
    EXPECT_EQ(r.trace[r.trace.size() - 2], "mci Close MIDI1 => \"\"");
    EXPECT_EQ(r.trace.back(), "exit");
}

TEST(Loading, ResumesAtTheSavePointAndRestoresTheChoice) {
    for (const char* how :
         {"menu システム/ロード/ロード３", "click LoadGameImage\nclick CGImage"}) {
        TempGame game;
        game.write("datafile", test::gameText(kScenario));
        // Written with the blanks and line end that the game itself puts round the number.
        game.write("save3.dat", " 4 \r\n");
        // From the menu the title must be one the screen switch laid out: start a story first.
        auto r = runScript(game, std::string(test::kNewGame + "click EndImage\n") +
                                     (how[0] == 'm' ? how : "menu システム/ロード/ロード３") +
                                     "\nexpect lblSel(0) caption \"はい\"\nexpect imgSel(1) "
                                     "visible 1\nexpect imgAhead visible 0\nexpect Label1 visible "
                                     "0\nexpect Picture1 picture \"%GAME%\\data\\002.jpg\"\n"
                                     "click lblSel(1)\nexpect Label1 caption " +
                                     test::quoted("続き\n") + "\n");
        ASSERT_EQ(r.status, 0) << how << r.errors;
        // This picture is loaded on the way into a saved place, which makes it the sign that a
        // load took place; the empty slot below checks that it is absent.
        EXPECT_TRUE(r.has("load Picture1 %GAME%\\data\\nowload.jpg"));
    }
}

TEST(Loading, FromTheLoadScreenWithLoopingMusicOnTheResumedPage) {
    TempGame game;
    game.write("datafile", test::gameText(kScenario));
    // MusicImage is the fifth slot on the load screen, hence save5.dat.
    game.write("save5.dat", " 5 \r\n");
    auto r = runScript(game, "wait 3000\nclick LoadGameImage\nclick MusicImage\n"
                             "expect Label1 visible 0\nexpect imgAhead visible 0\n"
                             "expect lblSel(0) visible 1\nexpect NewGameImage visible 0\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    // The .y line stands after point 5, so resuming there has to start its music as well as set up
    // the page.
    EXPECT_TRUE(r.has("mci Open \"%GAME%\\midi\\track.mid\" alias MIDI1 => \"\""));
}

TEST(Loading, AnEmptySlotIsReportedAndNothingChanges) {
    // An empty file, one without a number and no file at all count alike as an empty slot. The
    // list's type is spelled out because it can't be deduced from strings mixed with nullptr.
    for (const char* content : std::initializer_list<const char*>{"", "abc\r\n", nullptr}) {
        TempGame game;
        game.write("datafile", test::gameText(kScenario));
        if (content) game.write("save2.dat", content);
        // The story is already running, so the refused load must leave its page up and usable: the
        // next click still leads to the choice.
        auto r = runScript(game, test::kNewGame +
                                     "menu システム/ロード/ロード２\n"
                                     "expect Label1 caption " +
                                     test::quoted("始まり\n") +
                                     "\nexpect imgAhead visible 1\nclick imgAhead\n"
                                     "expect lblSel(0) caption \"はい\"\n");
        ASSERT_EQ(r.status, 0) << r.errors;
        auto boxes = r.starting("msgbox ");
        ASSERT_EQ(boxes.size(), 1u);
        // The message has to name the slot that was picked, with an ASCII digit although the menu
        // entry has a full-width one.
        EXPECT_NE(boxes[0].find("セーブ2"), std::string::npos) << boxes[0];
        EXPECT_FALSE(r.has("load Picture1 %GAME%\\data\\nowload.jpg"));
    }
}

TEST(Loading, ASavePointNotInTheScenarioIsToldAndTheTitleShown) {
    TempGame game;
    game.write("datafile", test::gameText(kScenario));
    game.write("save1.dat", " 07 \r\n"); // reads as 7, and no ".p 7" exists
    // Kept to show that a load that fails doesn't rewrite or remove the player's save.
    const std::string before = game.read("save1.dat");
    // New game is clicked after the failure to show that the title is really back and no
    // half-loaded state remains.
    auto r = runScript(game, test::kNewGame +
                                 "menu システム/ロード/ロード１\n"
                                 "expect NewGameImage visible 1\nexpect imgAhead visible 0\n"
                                 "click NewGameImage\nexpect Label1 caption " +
                                 test::quoted("始まり\n") + "\n");
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_TRUE(
        r.has("msgbox ヴェルモラ庭園 | セーブした場所が見つかりません（セーブポイント 7）。"));
    EXPECT_EQ(game.read("save1.dat"), before);
}

TEST(Loading, ASaveBeforeTheFirstSavePointStartsTheStory) {
    TempGame game;
    game.write("datafile", test::gameText(kScenario));
    // 0 is a proper number below the first point, 4. It is neither an empty slot nor a lost place
    // such as 7, so the story opens on its first page without a message.
    game.write("save3.dat", " 0 \r\n");
    auto r = runScript(game, "wait 3000\nclick LoadGameImage\nclick CGImage\n"
                             "expect Label1 caption " +
                                 test::quoted("始まり\n") +
                                 "\nexpect imgAhead visible 1\nexpect Label1 visible 1\n"
                                 "click imgAhead\nwait 2500\nexpect lblSel(0) caption \"はい\"\n");
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_FALSE(r.starting("msgbox").size());
}
