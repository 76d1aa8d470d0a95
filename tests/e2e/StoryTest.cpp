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

// Plays whole games from scripts and checks the title's timeline, the reading of a story, its
// choices, saves and new games. A scenario mixes text with commands that start with a dot: text
// gathers into a page, a lone dot ends the page until imgAhead is clicked, and other commands read
// on or hold the reading. playStory writes a scenario and starts it, while runScript begins at the
// program's start, so its scripts wait out the title's 3000 ms themselves. Expectations inside the
// steps show up in r.status and r.errors, and the trace and the game's files are checked after the
// run.
TEST(Opening, Timeline) {
    TempGame game;
    game.write("endlist.dat", "4\r\n1\r\n0\r\n2\r\n0\r\n");
    // The waits add up to 999, 1000, 2999 and 3000 ms, so both changes are checked on either side
    // of their millisecond. The last 5000 ms give later ticks a chance to load something more.
    auto r = runScript(game, "wait 999\nexpect Picture1 picture \"%GAME%\\Data\\題字.jpg\"\n"
                             "wait 1\nexpect Picture1 picture \"%GAME%\\Data\\お断り.bmp\"\n"
                             "expect Label1 caption \"どうぞ、心行くまでヴェルモラ庭園をお楽しみ"
                             "ください。　　　　　　　　　　　　　　　　　　　　　　　　　　　　　"
                             "　　　　　　　　　　　朧堂\"\n"
                             "wait 1999\nexpect NewGameImage visible 0\n"
                             "wait 1\ndump\nwait 5000\n");
    ASSERT_EQ(r.status, 0) << r.errors;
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
    // The count promises four endings, but the file holds two lines and one of them is no number.
    // Its first line is a valid 1, yet CGImage stays on "design": a bad record unlocks nothing,
    // not even through its readable part.
    game.write("endlist.dat", "4\r\n1\r\nx\r\n");
    auto r = runScript(game, "wait 3000\nexpect CGImage picture \"design\"\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    auto boxes = r.starting("msgbox ");
    // Two records are unusable but only one box appears, so the missing cgmode.dat passed without
    // a message.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("endlist.dat"), std::string::npos);
    EXPECT_TRUE(game.exists("endlist.dat.bad"));
    EXPECT_EQ(game.read("endlist.dat.bad"), "4\r\n1\r\nx\r\n");
    EXPECT_TRUE(r.has("mci Play MIDI1 from 0 notify => \"\"")); // the title went on
}

TEST(Opening, MissingTitlePicturesKeepThePreviousOneAndTheThemeIsOptional) {
    TempGame game;
    std::filesystem::remove(game / "Data/お断り.bmp");
    std::filesystem::remove(game / "midi/ソウマのテーマ.mid");
    // At 1000 ms the second picture is due; with its file gone the first one stays, and the
    // timeline still reaches the title's buttons at 3000 ms.
    auto r = runScript(game, "wait 1000\nexpect Picture1 picture \"%GAME%\\Data\\題字.jpg\"\n"
                             "wait 2000\nexpect NewGameImage visible 1\n");
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_TRUE(r.starting("msgbox").empty());
}

TEST(Story, PagesCommandsAndTheArrow) {
    // A line is a command only when an ASCII dot is its first character, so " .x" and "．全角" are
    // text. A command that reads on drops the text gathered before it, which is why "前" is gone
    // without a click. Only the first letter counts: ".Extra" ends the story just as ".E" does.
    struct Case {
        const char* name;
        std::string scenario;
        std::string steps;
    } cases[] = {
        {"page end needs a click", "一\n.\n二\n.\n",
         "expect Label1 caption " + test::quoted("一\n") +
             "\nclick imgAhead\nexpect Label1 caption " + test::quoted("二\n") + "\n"},
        {"empty lines and dots that are text", "\n .x\n．全角\n.\n",
         "expect Label1 caption " + test::quoted("\n .x\n．全角\n") + "\n"},
        {"continuing commands start a new page", "前\n.e\n後\n.\n",
         "expect Label1 caption " + test::quoted("後\n") + "\n"},
        {"unknown letters and labels continue", "前\n.*label\n.zzz\n後\n.\n",
         "expect Label1 caption " + test::quoted("後\n") + "\n"},
        {"the end of the file keeps the last page", "最後\n",
         "click imgAhead\nclick imgAhead\nexpect Label1 caption " + test::quoted("最後\n") + "\n"},
        {"a first line that is a command", ".p 3\n一\n.\n",
         "expect Label1 caption " + test::quoted("一\n") + "\n"},
        {"E ends the story", "一\n.Extra\n",
         "expect imgAhead visible 0\nexpect NewGameImage visible 1\nexpect システム enabled 1\n"},
    };
    for (const auto& c : cases) {
        TempGame game;
        auto r = test::playStory(game, c.scenario, c.steps);
        EXPECT_EQ(r.status, 0) << c.name << "\n" << r.errors;
    }
}

TEST(Story, SoundSwitchesDecideWhetherReadingContinues) {
    const std::string scenario = "前\n.n se\\a.wav\n後\n.\n";
    // The first line of state.dat differs between the two rounds. With 1 the sound plays and the
    // reading goes on to "後"; with 0 nothing is played and the reading holds at "前" until a click.
    for (const char* state : {" 1 \r\n 1 \r\n 1 \r\n", " 0 \r\n 1 \r\n 1 \r\n"}) {
        TempGame game;
        game.write("state.dat", state);
        // Index 0 is the space before the number, so the digit is at index 1.
        const bool on = state[1] == '1';
        auto r = test::playStory(
            game, scenario, "expect Label1 caption " + test::quoted(on ? "後\n" : "前\n") + "\n");
        EXPECT_EQ(r.status, 0) << r.errors;
        EXPECT_EQ(r.has("snd %GAME%\\se\\a.wav 1"), on);
    }
    TempGame game;
    game.write("state.dat", " 1 \r\n 1 \r\n 1 \r\n");
    // None of the three commands holds the reading while the switches are on, so the page after
    // them shows without a click.
    auto r = test::playStory(game, ".r se\\loop.wav\n.v voice\\v.wav\n.x midi\\track.mid\n話\n.\n",
                             "expect Label1 caption " + test::quoted("話\n") + "\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    int loop = r.find("snd %GAME%\\se\\loop.wav 9");
    ASSERT_GE(loop, 0);
    // Fixed offsets check the order: the looping sound is stopped first and the voice starts right
    // after it. A trace line between them would fail the test.
    EXPECT_EQ(r.trace[loop + 1], "snd NULL 1");
    EXPECT_EQ(r.trace[loop + 2], "snd %GAME%\\voice\\v.wav 1");
    EXPECT_GE(r.find("mci Open \"%GAME%\\midi\\track.mid\" alias MIDI1 => \"\"", loop), 0);
}

TEST(Story, LoopingMusicStopsTheReadingUntilTheNextClick) {
    TempGame game;
    auto r = test::playStory(game, "前\n.y midi\\track.mid\n後\n.\n",
                             "expect Label1 caption " + test::quoted("前\n") +
                                 "\nclick imgAhead\n"
                                 "expect Label1 caption " +
                                 test::quoted("後\n") + "\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    int open = r.find("mci Open \"%GAME%\\midi\\track.mid\" alias MIDI1 => \"\"");
    ASSERT_GE(open, 0);
    // Exactly one trace line stands between the opening and the start of the track. "from 0
    // notify" marks a looping start, as for the title theme.
    EXPECT_EQ(r.trace[open + 2], "mci Play MIDI1 from 0 notify => \"\"");
}

TEST(Story, MissingLoopingTrackEndsWithTheFileErrorBox) {
    TempGame game;
    // A track named by the story must exist, unlike the title theme, whose absence passes without
    // a box.
    auto r = test::playStory(game, "前\n.y midi\\none.mid\n", "");
    auto boxes = r.starting("msgbox ファイルエラー | ");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("none.mid"), std::string::npos) << boxes[0];
    EXPECT_EQ(r.trace.back(), "exit");
}

TEST(Story, ChoicesByCaptionAndMarkerSkipAndMissingLabel) {
    // After ".s" come two pairs of target and caption, then one line that is read and dropped,
    // here "捨てる行". "*yes" jumps to the line ".*yes", while "Skip" reads on below the block, so the
    // second choice shows "いいえの道".
    const std::string scenario = "問い\n.s\n*yes\nはい\nSkip\nいいえ\n捨てる行\nいいえの道\n.\n"
                                 ".*yes\nはいの道\n.\n";
    struct Case {
        const char* click;
        const char* expected;
    } cases[] = {{"lblSel(0)", "はいの道\n"},
                 {"imgSel(0)", "はいの道\n"},
                 {"lblSel(1)", "いいえの道\n"},
                 {"imgSel(1)", "いいえの道\n"}};
    // The caption and the marker of a choice must lead to the same page, so the four clicks have
    // only two results.
    for (const auto& c : cases) {
        TempGame game;
        auto r = test::playStory(
            game, scenario,
            "expect Label1 visible 0\nexpect lblSel(0) caption \"はい\"\n"
            "expect lblSel(1) caption \"いいえ\"\nexpect imgAhead visible 0\n"
            "click imgAhead\nexpect lblSel(0) caption \"はい\"\n" // hidden: no click
            "click " +
                std::string(c.click) + "\nexpect Label1 caption " + test::quoted(c.expected) +
                "\nexpect imgSel(0) visible 0\n"
                "expect lblSel(0) caption \"\"\nexpect imgAhead visible 1\n");
        EXPECT_EQ(r.status, 0) << c.click << r.errors;
        EXPECT_TRUE(r.has("beep"));
    }
    TempGame game;
    // A target without a label is not a file error: the choice closes, the arrow comes back with
    // no text shown, and one more click does no harm.
    auto r =
        test::playStory(game, "問い\n.s\n*nowhere\nA\n*nowhere\nB\n-\n",
                        "click lblSel(0)\n"
                        "expect imgAhead visible 1\nexpect Label1 visible 0\nclick imgAhead\n");
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_TRUE(r.starting("msgbox").empty());
}

TEST(Story, JumpsFindTheFirstLabelFromTheTop) {
    TempGame game;
    // The jump stands below both labels, and the nearer one is the second. The search still starts
    // at the top of the file, so the click shows "一番目" again.
    auto r = test::playStory(game, ".*L\n一番目\n.\n.*L\n二番目\n.j *L\n",
                             "expect Label1 caption " + test::quoted("一番目\n") +
                                 "\nclick imgAhead\n"
                                 "expect Label1 caption " +
                                 test::quoted("一番目\n") + "\n");
    EXPECT_EQ(r.status, 0) << r.errors;
}

TEST(Story, LongRunsOfContinuingCommandsUseNoStack) {
    std::string scenario;
    // All of these commands are passed in one go before the page appears. A reader that called
    // itself for each command would nest 20000 calls deep here.
    for (int i = 0; i < 20000; ++i)
        scenario += ".e\n";
    scenario += "終\n.\n";
    TempGame game;
    auto r =
        test::playStory(game, scenario, "expect Label1 caption " + test::quoted("終\n") + "\n");
    EXPECT_EQ(r.status, 0) << r.errors;
}

TEST(Story, FailuresOnThePageRoadEndInTheFileErrorBox) {
    // The rows cover a missing picture, numbers that cannot be read or are out of range, and a
    // choice block cut off by the end of the file. The second field is text the box must contain,
    // so that the message names the cause.
    struct Case {
        std::string scenario;
        std::string mentions;
    } cases[] = {
        {"一\n.c 4\n", "004.jpg"},         {"一\n.c x\n", "x"},
        {"一\n.c 1000\n", "1000"},         {"一\n.p seven\n", "seven"},
        {"一\n.s\nSkip\nA\n", "ファイル"}, {"一\n.f 5\n", "5"},
    };
    for (const auto& c : cases) {
        TempGame game;
        // Only the first row needs this picture gone; the others fail before a picture file
        // matters.
        std::filesystem::remove(game / "data/004.jpg");
        const std::string before = game.read("cgmode.dat");
        auto r = test::playStory(game, c.scenario, "click imgAhead\n");
        auto boxes = r.starting("msgbox ファイルエラー | ");
        ASSERT_EQ(boxes.size(), 1u) << c.scenario;
        EXPECT_NE(boxes[0].find(c.mentions), std::string::npos) << boxes[0];
        EXPECT_EQ(r.trace.back(), "exit");
    }
    TempGame game;
    // This game gets no scenario at all, so starting a new game fails on the story file itself,
    // and the box names it.
    auto r = runScript(game, test::kNewGame);
    ASSERT_EQ(r.starting("msgbox ファイルエラー | ").size(), 1u);
    EXPECT_NE(r.starting("msgbox")[0].find("datafile"), std::string::npos);
}

TEST(Story, ShownCGsAreRecordedAndACountTooSmallGrows) {
    TempGame game;
    auto r = test::playStory(game, ".c 2\n一\n.\n.c 2\n.c 5\n二\n.\n", "click imgAhead\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    // There are three ".c" commands and three writes: picture 2 is recorded again although it was
    // already marked.
    EXPECT_EQ(r.starting("write %GAME%\\cgmode.dat").size(), 3u);
    EXPECT_TRUE(r.has("load Picture1 %GAME%\\data\\005.jpg"));
    // The record held three entries, so showing picture 5 grows it to five. Entry 4 is filled in
    // as not seen.
    EXPECT_EQ(game.read("cgmode.dat"),
              "5\r\n#FALSE#\r\n#TRUE#\r\n#FALSE#\r\n#FALSE#\r\n#TRUE#\r\n");
    // A missing picture still counts as seen before the failure.
    TempGame game2;
    std::filesystem::remove(game2 / "data/003.jpg");
    // The mark is written before the picture is loaded, so entry 3 is set even though the load
    // then ends the game.
    test::playStory(game2, ".c 3\n", "");
    EXPECT_EQ(game2.read("cgmode.dat"), "3\r\n#FALSE#\r\n#FALSE#\r\n#TRUE#\r\n");
}

TEST(Story, PictureLandsAtTenTenPixelForPixel) {
    TempGame game;
    auto r = test::playStory(game, ".c 1\n.\n", "screenshot shot.png\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    QImage shot(QString::fromStdString((game / "shot.png").string()));
    QImage pic = QImageReader(QString::fromStdString((game / "data/001.jpg").string()))
                     .read()
                     .convertToFormat(QImage::Format_RGB32);
    // The picture's pixel (0, 0) must be at (10, 10) in the window and nothing may be scaled or
    // smoothed. ASSERT stops at the first difference, which avoids up to 307200 failure messages.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            ASSERT_EQ(shot.pixel(x + 10, y + 10), pic.pixel(x, y));
}

TEST(Saves, SixSlotsByteForByte) {
    TempGame game;
    // ".p 12" reads on, so the first page shown is "二" and slot 3 first gets 12. After the click
    // the value is -3, which goes to slot 6 and then over slot 3.
    auto r = test::playStory(
        game, "一\n.p 12\n二\n.\n.p -3\n三\n.\n",
        "menu システム/セーブ/セーブ３\nclick imgAhead\nmenu システム/セーブ/セーブ６\n"
        "menu システム/セーブ/セーブ３\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(game.read("save6.dat"), "-3 \r\n");
    // " 12 \r\n" is one byte longer than "-3 \r\n", so an overwrite that did not shorten the file
    // would leave a byte behind.
    EXPECT_EQ(game.read("save3.dat"), "-3 \r\n");
    TempGame fresh;
    auto r2 = test::playStory(fresh, "一\n.\n", "menu システム/セーブ/セーブ１\n");
    // Without a ".p" the value is 0. A number that is not negative has a space where the minus
    // sign would be, and one space follows it.
    EXPECT_EQ(fresh.read("save1.dat"), " 0 \r\n");
    TempGame twelve;
    test::playStory(twelve, ".p 12\n一\n.\n", "menu システム/セーブ/セーブ２\n");
    EXPECT_EQ(twelve.read("save2.dat"), " 12 \r\n");
}

TEST(Saves, AnUnwritableSlotIsReportedAndTheGameGoesOn) {
    TempGame game;
    // A folder where the slot should be: nothing can be renamed over it.
    std::filesystem::remove(game / "save1.dat");
    std::filesystem::create_directories(game / "save1.dat" / "x");
    auto r = test::playStory(game, "一\n.\n二\n.\n",
                             "menu システム/セーブ/セーブ１\nclick imgAhead\n"
                             "expect Label1 caption " +
                                 test::quoted("二\n") + "\n");
    EXPECT_EQ(r.status, 0) << r.errors;
    // A failed save gives one box and the story reads on to the next page, whereas a file error in
    // the story ends the game.
    ASSERT_EQ(r.starting("msgbox").size(), 1u);
    EXPECT_NE(r.starting("msgbox")[0].find("save1.dat"), std::string::npos);
}

TEST(NewGame, FromTheMenuHidesAChoiceAndStartsOver) {
    TempGame game;
    // The menu is used while the choice is open. The choice must vanish and the arrow return, or
    // the first page would have no way forward.
    auto r =
        test::playStory(game, "最初\n.\n.s\nSkip\nA\nSkip\nB\n-\n",
                        "click imgAhead\nexpect imgSel(0) visible 1\nmenu システム/ニューゲーム\n"
                        "expect imgSel(0) visible 0\nexpect imgAhead visible 1\n"
                        "expect Label1 caption " +
                            test::quoted("最初\n") + "\n");
    EXPECT_EQ(r.status, 0) << r.errors;
    // The title variant switched to the story layout: buttons hidden, menu enabled.
    EXPECT_TRUE(r.has("snd NULL 1"));
}

TEST(NewGame, SecondGameAfterTheEndShowsOnlyItsFirstPage) {
    TempGame game;
    // The second game starts in the same run, so "最終頁" from the first one must not linger in the
    // label.
    auto r = test::playStory(game, "一頁\n.\n最終頁\n.E\n",
                             "click imgAhead\nexpect NewGameImage visible 1\nclick NewGameImage\n"
                             "expect Label1 caption " +
                                 test::quoted("一頁\n") + "\nexpect NewGameImage visible 0\n");
    EXPECT_EQ(r.status, 0) << r.errors;
}

TEST(NewGame, FromTheMenuOutsideTheStoryLaysTheStoryOutAsTheTitlesButtonDoes) {
    // A title laid out by the screen switch, after the load screen, has "システム" enabled.
    const std::string title = "wait 3000\nclick LoadGameImage\nclick EndImage\n";
    const std::string newGame = "menu システム/ニューゲーム\n";
    struct Case {
        const char* name;
        std::string steps;
    };
    // A row walks to one screen and starts the story from there by the menu. The last row loads
    // slot 1 instead, which must lead to the same layout and first page.
    const Case cases[] = {
        {"title", title + newGame},
        {"load screen", title + "click LoadGameImage\n" + newGame},
        {"gallery", title + "click CGImage\n" + newGame},
        {"scene list", title + "click SceneImage\n" + newGame},
        {"music room", title + "click MusicImage\n" + newGame},
        {"animation room", title + "click AnimeImage\nclick MusicPlay\n" + newGame},
        {"a load on the title", title + "menu システム/ロード/ロード１\n"},
    };
    // One list serves all rows: whichever screen the story was started from, that screen's own
    // controls have to be gone.
    std::string laidOut;
    for (const char* c :
         {"NewGameImage", "LoadGameImage", "CGImage", "SceneImage", "MusicImage", "AnimeImage",
          "EndImage", "SystemBack", "MusicPlay", "MusicGo", "CGGo", "Label2"})
        laidOut += std::string("expect ") + c + " visible 0\n";
    laidOut += "expect Label1 visible 1\nexpect Shape1 visible 0\nexpect imgAhead visible 1\n"
               "expect Label1 caption " +
               test::quoted("一頁\n") + "\n";
    for (const Case& c : cases) {
        TempGame game;
        game.write("datafile", test::gameText("一頁\n.\n二頁\n.\n"));
        // All four endings are marked, since the gallery, the scene list, the music room and the
        // animation room open only once unlocked.
        game.write("endlist.dat", "4\r\n1\r\n1\r\n1\r\n1\r\n");
        game.write("Scenelist.dat", test::gameText("1\n一\n"));
        game.write("list.dat", test::gameText("1\ntrack\n"));
        // The list holds a count and then the names; "colors" is played from avi/colors.mpg,
        // copied below.
        game.write("animelist.dat", test::gameText("1\ncolors\n"));
        game.write("save1.dat", " 0 \r\n");
        std::filesystem::create_directories(game / "avi");
        std::filesystem::copy_file(std::filesystem::path(TEIEN_TEST_DATA) / "media/colors.mpg",
                                   game / "avi/colors.mpg");
        // The story reads on by the keys, as a story does.
        auto r = runScript(game, c.steps + laidOut + "key Enter\nexpect Label1 caption " +
                                     test::quoted("二頁\n") + "\n");
        EXPECT_EQ(r.status, 0) << c.name << r.errors;
        // The animation room's video goes with the room.
        if (c.steps.find("AnimeImage") != std::string::npos) {
            const int played = r.find("mmc Command=Play");
            ASSERT_GE(played, 0);
            // The search starts at the play command because starting a video sends a Close of its
            // own first, which would otherwise satisfy this check.
            EXPECT_GE(r.find("mmc Command=Close", played), 0);
        }
    }
}
