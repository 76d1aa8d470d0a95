// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The gamepad's buttons as the player maps them: what each does, in scripted runs.
#include "comforts/PadActions.h"
#include "comforts/KeyName.h"
#include "support/Harness.h"

#include <gtest/gtest.h>
#include <set>

using namespace teien;
using test::RunResult;
using test::runScript;
using test::TempGame;

namespace {
const std::string kStory = "一頁\n.\n二頁\n.\n三頁\n.\n四頁\n.\n";

RunResult play(TempGame& game, const std::string& steps) {
    return test::playStory(game, kStory, steps);
}

std::string page(const char* text) {
    return std::string("expect Label1 caption \"") + text + "\\r\\n\"\n";
}

std::size_t action(const char* id) {
    return std::size_t(comforts::padActionIndex(id));
}
} // namespace

TEST(PadActions, TheDefaultsAreThePadAsItWasAndEachActionIsAKey) {
    const comforts::PadMap map = comforts::defaultPadMap();
    const std::pair<const char*, const char*> was[] = {
        {"read-on", "A"},
        {"menu", "B"},
        {"auto", "X"},
        {"hide", "Y"},
        {"backlog", "LeftShoulder"},
        {"skip", "RightShoulder"},
        {"back", ""},
        {"quick-save", ""},
        {"quick-load", ""},
        {"saves", ""},
        {"screenshot", ""},
        {"fullscreen", ""},
        {"original", ""},
        // The look-up's buttons were free before it came.
        {"lookup", "Back"},
        {"card", "RightStick"},
    };
    ASSERT_EQ(std::size(was), comforts::kPadActionCount);
    for (const auto& [id, button] : was)
        EXPECT_EQ(map[action(id)], button) << id;
    for (const comforts::PadAction& a : comforts::padActions()) {
        EXPECT_TRUE(comforts::parseKeyName(a.key)) << a.id;
        EXPECT_EQ(std::string(a.setting), std::string("pad-") + a.id);
        EXPECT_TRUE(a.held || a.tapped) << a.id;
    }
    EXPECT_EQ(comforts::padActionOf(map, "A"), int(action("read-on")));
    EXPECT_EQ(comforts::padActionOf(map, "LeftStick"), -1);
    EXPECT_EQ(comforts::padActionOf(map, ""), -1);
}

TEST(PadActions, AButtonGivenToAnActionIsSwappedWithTheOneThatHadIt) {
    comforts::PadMap map = comforts::defaultPadMap();
    ASSERT_TRUE(comforts::assignPadButton(map, action("auto"), "A"));
    EXPECT_EQ(map[action("auto")], "A");
    EXPECT_EQ(map[action("read-on")], "X");
    // An action with no button takes one: the action that had it is left with none.
    ASSERT_TRUE(comforts::assignPadButton(map, action("quick-save"), "B"));
    EXPECT_EQ(map[action("quick-save")], "B");
    EXPECT_EQ(map[action("menu")], "");
    // Given again its own button, nothing moves.
    const comforts::PadMap before = map;
    ASSERT_TRUE(comforts::assignPadButton(map, action("quick-save"), "B"));
    EXPECT_EQ(map, before);
    // The d-pad and Start are not for the taking.
    for (const char* fixed : {"Start", "DpadUp", "DpadLeft", "Guide", "a"}) {
        EXPECT_FALSE(comforts::assignPadButton(map, action("auto"), fixed)) << fixed;
        EXPECT_EQ(map, before) << fixed;
    }
    EXPECT_FALSE(comforts::assignPadButton(map, comforts::kPadActionCount, "Y"));
    // Taken away, the button does nothing.
    ASSERT_TRUE(comforts::assignPadButton(map, action("auto"), ""));
    EXPECT_EQ(comforts::padActionOf(map, "A"), -1);
}

TEST(PadActions, ARemappedButtonDoesTheNewActionAndTheOldButtonTheSwappedOne) {
    struct Case {
        const char* name;
        std::string steps;
        std::vector<std::string> traced; // each a line of the trace, in order
        const char* reader;              // found in the last "reader" line, or null
    };
    const Case cases[] = {
        // Auto on A: A starts auto; X, which was auto's, reads on.
        {"auto on A",
         "option pad-auto A\npad X\n" + page("二頁") + "pad A\ndump\n",
         {"auto start"},
         "auto=1"},
        // A button no action had: quick save on Back.
        {"quick save on Back", "option pad-quick-save Back\npad Back\n", {"quicksave "}, nullptr},
        // Skip held on B (it stops at the first page not read); RB, skip's before, now opens
        // the menu as B did.
        {"skip on B",
         "option pad-skip B\npaddown B\nwait 1000\npadup B\npad RightShoulder\n",
         {"skip start", "skip stop", "comfort menu"},
         nullptr},
        // The backlog on Y: LB hides the text as Y did, and ← with Y held goes back a page.
        {"backlog on Y",
         "option pad-backlog Y\npad A\npad A\n" + page("三頁") +
             "paddown Y\npad DpadLeft\npadup Y\n" + page("二頁") + "pad LeftShoulder\ndump\n",
         {"back "},
         "hidden=1"},
        // A button taken away does nothing but stop a mode.
        {"no read on", "option pad-read-on none\npad A\n" + page("一頁") + "dump\n", {}, "back=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempGame game;
        const RunResult r = play(game, c.steps);
        ASSERT_EQ(r.status, 0) << r.errors;
        std::size_t at = 0;
        for (const std::string& want : c.traced) {
            while (at < r.trace.size() && r.trace[at].rfind(want, 0) != 0)
                ++at;
            EXPECT_LT(at, r.trace.size()) << "no \"" << want << "\" in order";
        }
        if (c.reader) {
            const auto readers = r.starting("reader ");
            ASSERT_FALSE(readers.empty());
            EXPECT_NE(readers.back().find(c.reader), std::string::npos) << readers.back();
            EXPECT_NE(readers.back().find(" pad=custom readings=0"), std::string::npos)
                << readers.back();
        }
    }
}

TEST(PadActions, TheDumpTellsADefaultMappingFromACustomOne) {
    TempGame game;
    const RunResult r = play(game, "dump\noption pad-auto A\ndump\noption pad-auto X\ndump\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    const auto readers = r.starting("reader ");
    ASSERT_EQ(readers.size(), 3u);
    EXPECT_EQ(readers[0],
              "reader skip=off auto=0 backlog=0 hidden=0 fullscreen=0 focus=none fit=whole back=0 "
              "pad=default readings=0");
    EXPECT_EQ(readers[1],
              "reader skip=off auto=0 backlog=0 hidden=0 fullscreen=0 focus=none fit=whole back=0 "
              "pad=custom readings=0");
    // Auto back on X gives reading on its A again: the defaults whole.
    EXPECT_EQ(readers[2], readers[0]);
}
