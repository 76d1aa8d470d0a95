// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/GameObserver.h"
#include "game/Form.h"
#include "game/scenario/PageReader.h"

#include "support/Harness.h"
#include "support/QuietHost.h"
#include "support/SilentMedia.h"

#include <gtest/gtest.h>

using namespace teien;

namespace {

// Writes down what it is told, one line an event.
class Notes : public GameObserver {
  public:
    void textLine(std::size_t offset, const std::string& utf8) override {
        // The offset goes in front of the text, so one string comparison checks both the position
        // and the line itself.
        seen.push_back("text " + std::to_string(offset) + " " + utf8);
    }
    void command(char letter, const std::string& arg) override {
        seen.push_back(std::string("command ") + letter + arg);
    }
    void scenarioOpened() override { seen.push_back("opened"); }
    void messageBox() override { seen.push_back("box"); }
    void afterEvent() override { seen.push_back("after"); }
    std::vector<std::string> seen;
};

class GameObserverTest : public ::testing::Test {
  protected:
    GameObserverTest()
        : folder_(game_.dir()), media_([this](const std::string& p) { return folder_.find(p); }),
          w_(folder_, host_, media_) {
        // Two text lines, then a line starting with a dot that observers receive as a command: ".z
        // 9" arrives as letter z with argument 9, without the space.
        game_.write("datafile", test::gameText("一頁\n二行\n.z 9\n"));
    }
    // Opens the scenario and reads its first page as one event.
    void readPage() {
        // Both calls share one dispatch, so observers get a single "after" at the end of the whole
        // page instead of one for each line.
        w_.dispatch([this] {
            OpenScenario(w_);
            ReadPage(w_);
        });
    }

    // Declaration order is construction order: folder_ needs the directory of game_, and w_ is
    // built last from the three members above it, so it is also destroyed first.
    test::TempGame game_;
    GameFolder folder_;
    test::QuietHost host_;
    SilentMedia media_;
    Form w_;
};

} // namespace

TEST_F(GameObserverTest, EveryObserverSeesTheSameEventsInTheOrderAdded) {
    Notes first, second;
    std::vector<std::string> order;
    // The two instances write to one shared list. Separate Notes cannot show which observer was
    // told first.
    struct Orderly : GameObserver {
        std::vector<std::string>& out;
        std::string name;
        Orderly(std::vector<std::string>& o, std::string n) : out(o), name(std::move(n)) {}
        void afterEvent() override { out.push_back(name); }
    } a(order, "a"), b(order, "b");
    w_.addObserver(&first);
    w_.addObserver(&a);
    w_.addObserver(&second);
    w_.addObserver(&b);
    readPage();
    // The second offset is 6: two characters of two bytes each plus CR LF. Counted in UTF-8 that
    // first line would take 8.
    const std::vector<std::string> expected = {"opened", "text 0 一頁\r\n", "text 6 二行\r\n",
                                               "command z9", "after"};
    EXPECT_EQ(first.seen, expected);
    EXPECT_EQ(second.seen, expected);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));

    // One gone, the other still sees every event; removed twice is still removed once.
    w_.removeObserver(&first);
    w_.removeObserver(&first);
    first.seen.clear();
    second.seen.clear();
    w_.dispatch([this] { w_.messageBox("t", "m"); });
    EXPECT_TRUE(first.seen.empty());
    EXPECT_EQ(second.seen, (std::vector<std::string>{"box", "after"}));
}

TEST_F(GameObserverTest, AnObserverAddedTwiceIsToldOnce) {
    Notes notes;
    w_.addObserver(&notes);
    w_.addObserver(&notes);
    // Even an empty event ends with "after", so a double registration would show up here as two
    // entries.
    w_.dispatch([] {});
    EXPECT_EQ(notes.seen, std::vector<std::string>{"after"});
}
