// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "extras/ExtrasSupport.h"

#include <QImage>
#include <gtest/gtest.h>
#include <sstream>

using namespace teien::test;

namespace {

const std::string kOpen = "wait 3000\nclick SceneImage\n";

// Three scenes: marks 1-2, 3-4, 5-6; the third shows a picture and runs over two pages.
const std::string kScenario = "前置き\n.\n.h 1\n一の場面\n.\n.h 2\n間\n.\n.h 3\n二の場面\n.\n"
                              ".h 4\n.h 5\n三の場面\n.c 1\n.\n続き\n.\n.h 6\n後\n.\n";

void writeGame(const TempGame& game, const std::string& scenario = kScenario) {
    unlockExtras(game);
    game.write("Scenelist.dat", gameText("3\n一\n二\n三\n"));
    game.write("datafile", gameText(scenario));
}

} // namespace

TEST(SceneReplay, ListStepsThroughTheTitles) {
    TempGame game;
    writeGame(game);
    auto r = runScript(game, kOpen + "expect Label1 caption 一\nexpect MusicStop visible 0\n"
                                     "expect MusicPlay visible 1\nexpect CGGo visible 0\n"
                                     "expect Picture1 picture \"%GAME%\\Data\\題名.jpg\"\n"
                                     "click MusicBack\nexpect Label1 caption 一\n"
                                     "click MusicGo\nexpect Label1 caption 二\n"
                                     "click MusicGo\nexpect Label1 caption 三\n"
                                     "click MusicGo\nexpect Label1 caption 三\n"
                                     "click MusicBack\nexpect Label1 caption 二\n"
                                     "click SystemBack\nexpect SceneImage visible 1\n"
                                     "expect MusicPlay visible 0\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    // The title theme plays in the list and stops only on the way back.
    const int stop = r.find("mci Stop MIDI1 => \"\"");
    ASSERT_GE(stop, 0);
    EXPECT_GT(stop, r.find("load Picture1 %GAME%\\Data\\題名.jpg", 10));
}

TEST(SceneReplay, PlaysFromTheStartMarkToTheEndMarkAndReturnsToTheTitle) {
    TempGame game;
    writeGame(game);
    auto r = runScript(game, kOpen + "click MusicGo\nclick MusicGo\nclick MusicPlay\n"
                                     "expect Label1 caption \"三の場面\\r\\n\"\n"
                                     "expect Picture1 picture \"%GAME%\\data\\001.jpg\"\n"
                                     "expect imgAhead visible 1\nexpect SceneImage visible 0\n"
                                     "click imgAhead\nexpect Label1 caption \"続き\\r\\n\"\n"
                                     "click imgAhead\nexpect SceneImage visible 1\n"
                                     "expect imgAhead visible 0\nexpect MusicPlay visible 0\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    // Silence first: the wave and the title theme stop before the scene is read.
    const int loading = r.find("load Picture1 %GAME%\\data\\nowload.jpg");
    ASSERT_GE(loading, 0);
    EXPECT_EQ(r.trace[loading + 1], "snd NULL 1");
    EXPECT_EQ(r.trace[loading + 2], "mci Stop MIDI1 => \"\"");
    EXPECT_EQ(r.trace[loading + 3], "mci Close MIDI1 => \"\"");
    EXPECT_EQ(r.starting("mci Play MIDI1 from 0 notify").size(), 2u);
    EXPECT_FALSE(r.has("load Picture1 %GAME%\\data\\002.jpg"));
}

TEST(SceneReplay, StartMarksMatchAsTextEndMarksAsNumbers) {
    const std::string started = "expect Label1 caption \"二\\r\\n\"\nexpect imgAhead visible 1\n";
    const std::string notStarted = "expect Picture1 picture \"%GAME%\\data\\nowload.jpg\"\n"
                                   "expect imgAhead visible 0\n";
    const std::string ended = "click imgAhead\nexpect SceneImage visible 1\n";
    // Not this scene's end: the arrow goes and the reading goes on to the next page.
    const std::string readOn = "click imgAhead\nexpect SceneImage visible 0\n"
                               "expect imgAhead visible 0\nexpect Label1 caption \"後\\r\\n\"\n";
    struct Case {
        const char* name;
        const char* scenario;
        std::string expectations;
    };
    const Case cases[] = {
        {"plain", ".h 3\n二\n.\n.h 4\n後\n.\n", started + ended},
        {"start with a leading zero", ".h 03\n二\n.\n.h 4\n後\n.\n", notStarted},
        {"end with a leading zero", ".h 3\n二\n.\n.h 04\n後\n.\n", started + ended},
        {"another mark", ".h 3\n二\n.\n.h 5\n後\n.\n", started + readOn},
    };
    for (const auto& c : cases) {
        TempGame game;
        writeGame(game, c.scenario);
        auto r = runScript(game, kOpen + "click MusicGo\nclick MusicPlay\n" + c.expectations);
        EXPECT_EQ(r.status, 0) << c.name << r.errors;
    }
}

TEST(SceneReplay, ChoicesWorkInAStoryAfterAReplay) {
    TempGame game;
    writeGame(game, ".s\nSkip\nはい\nSkip\nいいえ\n-\n続き\n.\n.h 1\n場面\n.\n.h 2\n");
    auto r = runScript(game, kOpen + "click MusicPlay\nclick imgAhead\n"
                                     "expect NewGameImage visible 1\nclick NewGameImage\n"
                                     "expect lblSel(1) caption いいえ\nclick lblSel(1)\n"
                                     "expect Label1 caption \"続き\\r\\n\"\n");
    ASSERT_EQ(r.status, 0) << r.errors;
}

TEST(SceneReplay, AVideoOfTheReplayLeavesNoFrameOnTheTitle) {
    TempGame game;
    writeGame(game, ".h 1\n.g avi\\colors.mpg\n場面\n.\n.h 2\n");
    std::filesystem::create_directories(game / "avi");
    std::filesystem::copy_file(std::filesystem::path(TEIEN_TEST_DATA) / "media/colors.mpg",
                               game / "avi/colors.mpg");
    // The end mark is read while the video still plays: the title is laid out under it.
    auto r = runScript(game, kOpen + "click MusicPlay\nwait 100\nclick imgAhead\n"
                                     "expect SceneImage visible 1\nscreenshot laid-out.png\n"
                                     "wait 1500\nscreenshot later.png\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    const QImage laidOut(QString::fromStdString((game / "laid-out.png").string()));
    const QImage later(QString::fromStdString((game / "later.png").string()));
    ASSERT_FALSE(laidOut.isNull());
    // The video's 160 × 120 corner of the picture area, from 10, 10.
    EXPECT_TRUE(later.copy(10, 10, 160, 120) == laidOut.copy(10, 10, 160, 120))
        << "a frame of the video was drawn over the title";
}

TEST(SceneReplay, TheComfortMenuLeavesAReplayForTheSceneList) {
    TempGame game;
    writeGame(game);
    std::ostringstream trace;
    teien::ScriptRunner::Options options;
    options.session.game = game.dir();
    options.session.readFolder = game.readFolder();
    options.trace = &trace;
    teien::ScriptRunner runner(options);
    const auto offered = [&] {
        for (const auto& e : runner.reader().menu())
            if (e.id == "leave-replay") return true;
        return false;
    };
    ASSERT_EQ(runner.run(teien::parseScript(kOpen + "click MusicGo\nclick MusicGo\n")), 0);
    EXPECT_FALSE(offered()); // the list is no replay
    auto& w = runner.window();
    const auto click = [&](const teien::Control& c) {
        runner.reader().click(c.absLeft() + c.width / 2, c.absTop() + c.height / 2);
    };
    click(w.MusicPlay);
    ASSERT_EQ(w.Label1.caption, "三の場面\r\n");
    ASSERT_TRUE(offered());
    runner.reader().choose("leave-replay");
    // Back at the list, on the scene replayed, with the list's own theme.
    EXPECT_TRUE(w.MusicPlay.visible);
    EXPECT_FALSE(w.imgAhead.visible);
    EXPECT_FALSE(w.SceneImage.visible);
    EXPECT_EQ(w.Label1.caption, "三");
    EXPECT_EQ(w.Picture1.picturePath, "%GAME%\\Data\\題名.jpg");
    EXPECT_FALSE(w.scenario.has_value());
    EXPECT_FALSE(offered());
    const std::string traced = trace.str();
    const auto left = traced.find("leave replay");
    ASSERT_NE(left, std::string::npos);
    EXPECT_NE(traced.find("mci Play MIDI1 from 0 notify", left), std::string::npos);
    // The scene replays again from the list; SystemBack goes to the title.
    click(w.MusicPlay);
    EXPECT_EQ(w.Label1.caption, "三の場面\r\n");
    runner.reader().choose("leave-replay");
    click(w.SystemBack);
    EXPECT_TRUE(w.SceneImage.visible);
}

// Within a replay a page goes back as in a story, never past the scene's first; a quick save is
// refused there, gone back or not, and reading on still ends the replay at the scene's end.
TEST(SceneReplay, GoingBackStaysInTheSceneAndAQuickSaveIsRefused) {
    TempGame game;
    writeGame(game);
    auto r = runScript(game, kOpen + "click MusicGo\nclick MusicGo\nclick MusicPlay\n"
                                     "click imgAhead\nexpect Label1 caption \"続き\\r\\n\"\n"
                                     "key BackSpace\nexpect Label1 caption \"三の場面\\r\\n\"\n"
                                     "expect Picture1 picture \"%GAME%\\data\\001.jpg\"\n"
                                     "key BackSpace\nexpect Label1 caption \"三の場面\\r\\n\"\n"
                                     "key F5\nexpect imgAhead visible 1\n"
                                     "click imgAhead\nexpect Label1 caption \"続き\\r\\n\"\n"
                                     "click imgAhead\nexpect SceneImage visible 1\n"
                                     "expect imgAhead visible 0\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_TRUE(r.has("notice \"This is the first page you can go back to\""));
    EXPECT_TRUE(r.has("notice \"There is no story under way to save\""));
    EXPECT_TRUE(r.starting("quicksave").empty());
    // Nothing before the scene was read again: its first page's text once, and once gone back.
    EXPECT_FALSE(r.has("load Picture1 %GAME%\\data\\002.jpg"));
}
