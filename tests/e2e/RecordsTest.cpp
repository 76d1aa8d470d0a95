// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Files.h"
#include "support/Harness.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace teien;
using test::RunResult;
using test::runScript;
using test::TempGame;

// Plays short stories and reads back the records they leave: endings in endlist.dat and seen
// pictures in cgmode.dat. Both files start with a count, followed by one line per entry, and a
// story command such as ".f 3" sets the entry of that number. The tests write or keep a starting
// record, run the story to its end and compare the file byte for byte. The rest covers what the
// title shows from the record, scene marks, transitions, and files planted under temporary names.
TEST(EndingMarks, UnlockExtrasInTheRecord) {
    struct Case {
        // Marking an ending twice leaves its line at 1, and 2.5 marks ending 2. In the last row
        // the count grows from 2 to 4: ending 1 keeps its mark, the new third line is filled with
        // 0 and the fourth becomes 1.
        std::string endlist, scenario, after;
    } cases[] = {
        {"4\r\n0\r\n0\r\n0\r\n0\r\n", ".f 3\n.f 3\n一\n.\n", "4\r\n0\r\n0\r\n1\r\n0\r\n"},
        {"4\r\n0\r\n0\r\n0\r\n0\r\n", ".f 2.5\n一\n.\n", "4\r\n0\r\n1\r\n0\r\n0\r\n"},
        // A count too small would lose the unlock at the next start: it grows.
        {"0\r\n", ".f 1\n一\n.\n", "1\r\n1\r\n"},
        {"2\r\n1\r\n0\r\n", ".f 4\n一\n.\n", "4\r\n1\r\n0\r\n0\r\n1\r\n"},
    };
    for (const auto& c : cases) {
        TempGame game;
        game.write("endlist.dat", c.endlist);
        auto r = test::playStory(game, c.scenario);
        EXPECT_EQ(r.status, 0) << r.errors;
        EXPECT_TRUE(r.starting("msgbox").empty()) << c.scenario;
        EXPECT_EQ(game.read("endlist.dat"), c.after) << c.scenario;
    }
}

TEST(EndingMarks, OutOfRangeEndsWithTheFileErrorBox) {
    // The limit is not the count in the record: ".f 4" is accepted with a count of 2 in the test
    // above, while 5 is refused.
    for (const char* arg : {"0", "5", "x", ""}) {
        TempGame game;
        const std::string before = game.read("endlist.dat");
        auto r = test::playStory(game, std::string(".f ") + arg + "\n");
        EXPECT_EQ(r.starting("msgbox ファイルエラー | ").size(), 1u) << arg;
        EXPECT_EQ(r.trace.back(), "exit");
        // The argument is checked before the record is touched, so a refused mark changes no byte.
        EXPECT_EQ(game.read("endlist.dat"), before);
    }
}

TEST(EndingMarks, TheTitleShowsWhatTheRecordUnlocked) {
    TempGame game;
    // The story marks endings 1 and 4 and leaves 2 alone, so SceneImage keeps hatena.bmp. ".E"
    // returns to the title in the same run, which shows that the unlocks need no restart.
    auto r =
        test::playStory(game, ".f 1\n.f 4\n一\n.E\n",
                        "click imgAhead\nexpect CGImage picture \"%GAME%\\Data\\cgagain.bmp\"\n"
                        "expect SceneImage picture \"%GAME%\\Data\\hatena.bmp\"\n"
                        "expect AnimeImage picture \"%GAME%\\Data\\anime.bmp\"\n");
    EXPECT_EQ(r.status, 0) << r.errors;
}

TEST(SceneMarks, PassOverOutsideAReplay) {
    TempGame game;
    // Without a click the label already holds only the second text: ".h 2" reads on and begins a
    // new page, which replaces the first.
    auto r =
        test::playStory(game, ".h 1\n一\n.h 2\n二\n.\n", "expect Label1 caption \"二\\r\\n\"\n");
    EXPECT_EQ(r.status, 0) << r.errors;
}

TEST(Transitions, RunBetweenPagesAndGiveTheArrowBack) {
    TempGame game;
    // The page text is up while the transition still runs. The arrow is disabled at 1000 ms and
    // enabled by 1100 ms, which brackets the transition's end.
    auto r = test::playStory(game, ".a 1\n一\n.\n",
                             "expect imgAhead enabled 0\nexpect Label1 caption "
                             "\"一\\r\\n\"\nwait 1000\nexpect imgAhead enabled 0\n"
                             "wait 100\nexpect imgAhead enabled 1\n"
                             "expect imgAhead visible 1\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_TRUE(r.has("load Master(0) %GAME%\\data\\002.jpg"));
    EXPECT_TRUE(r.has("load Master(1) %GAME%\\data\\001.jpg"));
    // Both pictures the transition loaded count as seen; the third entry stays as it was.
    EXPECT_EQ(game.read("cgmode.dat"), "3\r\n#TRUE#\r\n#TRUE#\r\n#FALSE#\r\n");
    // One that finishes while a choice is up still shows the arrow.
    TempGame choice;
    auto r2 = test::playStory(choice, ".d 1\n問\n.s\nSkip\nA\nSkip\nB\n-\n",
                              "expect imgAhead visible 0\nwait 2500\nexpect imgAhead visible 1\n"
                              "expect imgSel(0) visible 1\n");
    EXPECT_EQ(r2.status, 0) << r2.errors;
}

// A game folder is not the player's: whatever it holds under a name a writer might use for its
// temporary file is neither written through nor reused.
TEST(RecordWrites, GoNeitherThroughPlantedLinksNorIntoPlantedFiles) {
    for (const bool asLink : {true, false}) {
        TempGame game;
        // This path lies beside the game folder, not in it, so the test removes the file itself
        // after each round.
        const std::filesystem::path outside = game.dir().string() + ".outside";
        std::ofstream(outside) << "the player's own file";
        for (const char* name : {"cgmode.dat", "state.dat", "endlist.dat", "save1.dat"}) {
            const auto planted = game / (std::string(".") + name + ".tmp");
            if (asLink)
                std::filesystem::create_symlink(outside, planted);
            else
                game.write(planted.filename().string(), "planted");
        }
        auto r = test::playStory(game, "一\n.\n");
        EXPECT_EQ(r.status, 0) << r.errors;
        EXPECT_EQ(test::readFile(outside), "the player's own file");
        // In the link round this name points at the outside file, whose text is checked above, so
        // only the plain file can be compared with "planted".
        if (!asLink) {
            EXPECT_EQ(game.read(".cgmode.dat.tmp"), "planted");
        }
        std::filesystem::remove(outside);
    }
}
