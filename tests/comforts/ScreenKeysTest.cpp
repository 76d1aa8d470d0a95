// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every screen outside the story by keys and pads alone: the focus moves between the controls a
// click reaches, Enter and A act as the click, Escape and B as the screen's way back.
#include "comforts/ScreenFocus.h"
#include "game/Form.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

using namespace teien;
using test::RunResult;
using test::runScript;
using test::TempGame;

namespace {

// The demo with every extra open and CGs 2, 5 and 6 seen.
struct OpenDemo : TempGame {
    OpenDemo() : TempGame(std::filesystem::path(TEIEN_DEMO_DIR), true) {
        write("endlist.dat", "4\r\n1\r\n1\r\n1\r\n1\r\n");
        std::string cg = "11\r\n";
        for (int i = 1; i <= 11; ++i)
            cg += i == 2 || i == 5 || i == 6 ? "#TRUE#\r\n" : "#FALSE#\r\n";
        write("cgmode.dat", cg);
    }
};

std::string focusOf(const RunResult& r, std::size_t i) {
    const auto lines = r.starting("reader ");
    if (i >= lines.size()) return "(no dump)";
    const auto at = lines[i].find(" focus=");
    return lines[i].substr(at + 7, lines[i].find(' ', at + 1) - at - 7);
}

// The steps of the tour, written for keys; pads replace them one for one.
std::string tour(bool pad) {
    const auto step = [pad](const char* key, const char* button) {
        return std::string(pad ? "pad " : "key ") + (pad ? button : key) + "\n";
    };
    const std::string down = step("Down", "DpadDown"), up = step("Up", "DpadUp"),
                      right = step("Right", "DpadRight"), left = step("Left", "DpadLeft"),
                      enter = step("Return", "A"), back = step("Escape", "B");
    return "wait 3000\ndump\n" + down + down + "dump\n" + enter + "dump\n" // the load screen
           + down + back + "expect SystemBack visible 0\n"                 // the title again
           + up + down + down + enter + "expect CGGo visible 1\n"          // the gallery
           + down + right + "dump\n" + enter +                             // CG 2 in full
           right + "wait 100\n" + right + "wait 100\n" + left + "wait 100\n" + back + "dump\n" +
           back + "expect SystemBack visible 0\n"                             // the title
           + up + down + down + down + enter + "expect MusicStop visible 0\n" // the scene list
           + back + up + down + down + down + down + enter + "expect MusicStop visible 1\n" + down +
           "dump\n" + back // the music room
           + up + down + down + down + down + down + enter + "expect MusicPlay visible 1\n" +
           back                                                           // the animation room
           + up + enter + "wait 3000\nexpect imgAhead visible 1\ndump\n"; // a new game
}

} // namespace

TEST(ScreenKeys, EveryScreenByKeysAndByPad) {
    for (const bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "pad" : "keys");
        OpenDemo game;
        const RunResult r = runScript(game, tour(pad));
        ASSERT_EQ(r.status, 0) << r.errors;
        EXPECT_EQ(focusOf(r, 0), "none");
        EXPECT_EQ(focusOf(r, 1), "LoadGameImage");
        EXPECT_EQ(focusOf(r, 2), "none"); // a new screen starts with no focus
        EXPECT_EQ(focusOf(r, 3), "CGPic(1)");
        // Back from the viewer, on the picture it showed last (CG 5).
        EXPECT_EQ(focusOf(r, 4), "CGPic(4)");
        EXPECT_EQ(focusOf(r, 5), "SystemBack");
        EXPECT_EQ(focusOf(r, 6), "none"); // the story keeps the choices' focus
        // The viewer went on to the next picture seen, and the next, then back: 2, 5, 6, 5.
        const int two = r.find("load Picture1 %GAME%\\data\\002.jpg");
        const int five = r.find("load Picture1 %GAME%\\data\\005.jpg", two);
        const int six = r.find("load Picture1 %GAME%\\data\\006.jpg", five);
        ASSERT_GE(two, 0);
        ASSERT_GT(five, two);
        ASSERT_GT(six, five);
        EXPECT_GT(r.find("load Picture1 %GAME%\\data\\005.jpg", six), six);
        EXPECT_FALSE(r.has("comfort menu")); // Escape and B went back wherever there was a back
    }
}

TEST(ScreenKeys, TheTitleHasNoBackAndTheMenuKeysStillWork) {
    OpenDemo game;
    const RunResult r =
        runScript(game, "wait 3000\nkey Escape\nkey F10\nkey Ctrl+comma\nkey Ctrl+Comma\n"
                        "pad B\nkey Up\nkey Up\ndump\nkey Menu\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.starting("comfort menu").size(), 3u); // Escape, B and the Menu key
    EXPECT_TRUE(r.has("menu bar"));
    EXPECT_EQ(r.starting("settings").size(), 2u);
    EXPECT_TRUE(r.has("focus NewGameImage"));
    // The first arrow shows the first control; Up at the first stays there.
    EXPECT_EQ(focusOf(r, 0), "NewGameImage");
}

TEST(ScreenKeys, TargetsInReadingOrderAndArrowsBySight) {
    using comforts::Direction;
    using comforts::FocusTarget;
    // A 2 × 2 grid and a button below, as the gallery's cells and its buttons lie.
    const std::vector<FocusTarget> t = {{"a", 0, 0, 10, 10},
                                        {"b", 20, 0, 10, 10},
                                        {"c", 0, 20, 10, 10},
                                        {"d", 20, 20, 10, 10},
                                        {"e", 2, 40, 10, 10}};
    struct Case {
        int from;
        Direction d;
        int to;
    };
    const Case cases[] = {
        {-1, Direction::Up, 0},
        {0, Direction::Right, 1},
        {1, Direction::Down, 3},
        {3, Direction::Left, 2},
        {2, Direction::Down, 4},
        {4, Direction::Up, 2},
        {0, Direction::Up, 0},
        {4, Direction::Down, 4},
        // Nothing that way: on in reading order.
        {1, Direction::Right, 2},
        {2, Direction::Left, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(comforts::NextTarget(t, c.from, c.d), c.to) << c.from;
    EXPECT_EQ(comforts::NextTarget({}, -1, Direction::Down), -1);
}

TEST(ScreenKeys, TheFramedButtonIsSaidAndNamedForScreenReaders) {
    OpenDemo game;
    const RunResult r = runScript(game, "option read-aloud 1\nwait 3000\nkey Down\nkey Down\n"
                                        "key Return\nkey Down\nkey Down\nkey Up\nkey Down\n"
                                        "key Down\nkey Down\nkey Down\nkey Down\nkey Down\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    // The title's buttons by what they do; on the load screen the same ones as its slots.
    const std::vector<std::string> said = r.starting("speak ");
    const std::vector<std::string> expected = {
        "speak \"New game\"", "speak \"Load game\"", "speak \"Slot 1\"", "speak \"Slot 2\"",
        "speak \"Slot 1\"",   "speak \"Slot 2\"",    "speak \"Slot 3\"", "speak \"Slot 4\"",
        "speak \"Slot 5\"",   "speak \"Slot 6\"",    "speak \"Back\""};
    EXPECT_EQ(said, expected);
}

TEST(ScreenKeys, ALockedExtraIsNamedAsItIsShown) {
    TempGame game(std::filesystem::path(TEIEN_DEMO_DIR), true);
    game.write("endlist.dat", "4\r\n1\r\n0\r\n1\r\n0\r\n"); // the gallery and the music room
    const RunResult r =
        runScript(game, "option read-aloud 1\nwait 3000\nkey Down\nkey Down\nkey Down\nkey Down\n"
                        "key Down\nkey Down\nkey Down\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    const std::vector<std::string> expected = {"speak \"New game\"",   "speak \"Load game\"",
                                               "speak \"CG mode\"",    "speak \"??? (locked)\"",
                                               "speak \"Music room\"", "speak \"??? (locked)\"",
                                               "speak \"Quit\""};
    EXPECT_EQ(r.starting("speak "), expected);
}
