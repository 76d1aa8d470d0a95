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

TEST(NewGame, FromTheMenuHidesAChoiceAndStartsOver) {
    TempGame game;
    // One click leads from the first page to the choice, whose first option is imgSel(0). A new
    // game from there must hide it and bring back the advance button and the first page's text.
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
    // The one click shows the last page and runs into .E, which brings NewGameImage back. The
    // caption is compared whole, so text left over from the first game would fail.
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
    // Each case walks to the title and mostly on into one of its rooms before choosing the new
    // game. The last loads slot 1 instead and must end in the same layout.
    const Case cases[] = {
        {"title", title + newGame},
        {"load screen", title + "click LoadGameImage\n" + newGame},
        {"gallery", title + "click CGImage\n" + newGame},
        {"scene list", title + "click SceneImage\n" + newGame},
        {"music room", title + "click MusicImage\n" + newGame},
        {"animation room", title + "click AnimeImage\nclick MusicPlay\n" + newGame},
        {"a load on the title", title + "menu システム/ロード/ロード１\n"},
    };
    // One list of expectations for all cases: whatever the title or a room may have shown is
    // hidden, whether or not that case opened it.
    std::string laidOut;
    for (const char* c :
         {"NewGameImage", "LoadGameImage", "CGImage", "SceneImage", "MusicImage", "AnimeImage",
          "EndImage", "SystemBack", "MusicPlay", "MusicGo", "CGGo", "Label2"})
        laidOut += std::string("expect ") + c + " visible 0\n";
    // The story's own controls are back and the first page stands in the label.
    laidOut += "expect Label1 visible 1\nexpect Shape1 visible 0\nexpect imgAhead visible 1\n"
               "expect Label1 caption " +
               test::quoted("一頁\n") + "\n";
    for (const Case& c : cases) {
        TempGame game;
        game.write("datafile", test::gameText("一頁\n.\n二頁\n.\n"));
        // A count of 4 and four values, all 1, so that the rooms behind the title's buttons can be
        // entered.
        game.write("endlist.dat", "4\r\n1\r\n1\r\n1\r\n1\r\n");
        // This list and the next two hold a count of 1 and one entry, enough for each room to have
        // something to show or play.
        game.write("Scenelist.dat", test::gameText("1\n一\n"));
        game.write("list.dat", test::gameText("1\ntrack\n"));
        game.write("animelist.dat", test::gameText("1\ncolors\n"));
        // The form a save takes before any .p was read. Loading it therefore shows the first page,
        // as a new game does.
        game.write("save1.dat", " 0 \r\n");
        std::filesystem::create_directories(game / "avi");
        // The entry "colors" of animelist.dat needs a video of that name for MusicPlay to play.
        std::filesystem::copy_file(std::filesystem::path(TEIEN_TEST_DATA) / "media/colors.mpg",
                                   game / "avi/colors.mpg");
        // The story reads on by the keys, as a story does.
        auto r = runScript(game, c.steps + laidOut + "key Enter\nexpect Label1 caption " +
                                     test::quoted("二頁\n") + "\n");
        // The case's name goes into the message, since all seven share this line.
        EXPECT_EQ(r.status, 0) << c.name << r.errors;
        // The animation room's video goes with the room.
        if (c.steps.find("AnimeImage") != std::string::npos) {
            // Searched in c.steps above and not in the whole script, because laidOut names
            // AnimeImage in every case. The position of the Play is then the start of the second
            // search, so a Close before it does not count.
            const int played = r.find("mmc Command=Play");
            ASSERT_GE(played, 0);
            EXPECT_GE(r.find("mmc Command=Close", played), 0);
        }
    }
}
