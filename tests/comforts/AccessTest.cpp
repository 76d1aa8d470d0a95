// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading aloud, copying the text, gamepads and screenshots, as scripted runs trace them.
#include "comforts/Comforts.h"
#include "comforts/PlainText.h"
#include "platform/Render.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

using namespace teien;
using test::RunResult;
using test::runScript;
using test::TempGame;

namespace {
// Plays one short story by script and compares what the reading comforts trace: speech, copies,
// skipping and saved pictures. The story has three pages, then a question whose two choices both
// read on to a fourth page. The two text helpers are called directly, with no run. The last test
// drives the runner itself with a fake voice, because it has to decide when the speech ends.
const std::string kStory =
    "一頁\n.\n二頁　です\n.\n三頁\n.\n問い\n.s\nSkip\nはい\nSkip\nいいえ\n-\n"
    "四頁\n.\n";

RunResult play(TempGame& game, const std::string& steps) {
    return test::playStory(game, kStory, steps);
}

// Keeps the order of the trace across all the kinds asked for. A line that begins with two of them
// is added twice, so no kind should be the start of another.
std::vector<std::string> traced(const RunResult& r, const std::vector<std::string>& kinds) {
    std::vector<std::string> out;
    for (const auto& l : r.trace)
        for (const auto& k : kinds)
            if (l.rfind(k, 0) == 0) out.push_back(l);
    return out;
}
} // namespace

TEST(Access, SafeFileNames) {
    // A forbidden character becomes one underscore, and two in a row become two. Spaces and dots
    // are cut from both ends, so ".." has nothing left and falls back to "teien", as the empty
    // title does.
    const std::pair<const char*, const char*> cases[] = {
        {"ヴェルモラ庭園", "ヴェルモラ庭園"},
        {"a/b\\c:d*e?\"f<g>h|i", "a_b_c_d_e__f_g_h_i"},
        {"..", "teien"},
        {" .hidden. ", "hidden"},
        {"", "teien"},
        {"tab\there", "tab_here"}};
    for (const auto& [title, name] : cases)
        EXPECT_EQ(comforts::SafeFileName(title), name) << title;
}

// A run of wide spaces inside a line stands for a line break, and spaces at the start or end of a
// line are dropped. Lines left empty vanish, so the result neither begins nor ends with a break.
TEST(Access, PlainTextDropsThePadding) {
    struct Case {
        const char* page;
        const char* plain;
    } cases[] = {
        {"一行\r\n二行\r\n", "一行\n二行"},
        {"どうぞ。　　　　　　朧堂\r\n", "どうぞ。\n朧堂"},
        {"「門を\r\n　くぐりなさい」\r\n", "「門を\nくぐりなさい」"},
        {"　　\r\n\r\n文 \r\n", "文"},
        {"一つの　空き\r\n", "一つの　空き"}, // a single space is the text's own
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(comforts::PlainText(c.page), c.plain) << c.page;
}

TEST(Access, TheFirstChoicePlayedWithAPadOnly) {
    TempGame game;
    // The first page is already up when reading aloud is switched on, so the expected speech
    // begins with the second. The left shoulder opens the backlog on page 2 of 3, which is read
    // again, and B leaves it. Either choice leads to the fourth page.
    auto r = play(game, "option read-aloud 1\npad A\npad A\npad LeftShoulder\ndump\npad B\n"
                        "pad A\npad DpadDown\npad DpadDown\ndump\npad A\n"
                        "expect Label1 caption \"四頁\\r\\n\"\n"
                        "pad Y\npad X\ndump\npad Start\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    const auto readers = r.starting("reader ");
    // One line for each dump; the count is asserted because the lines are then read by index.
    ASSERT_EQ(readers.size(), 3u);
    EXPECT_NE(readers[0].find("backlog=2/3"), std::string::npos) << readers[0];
    EXPECT_NE(readers[1].find("focus=1"), std::string::npos) << readers[1];
    // Y hid the text window; X then only showed it again.
    EXPECT_NE(readers[2].find("hidden=0"), std::string::npos) << readers[2];
    EXPECT_NE(readers[2].find("auto=0"), std::string::npos) << readers[2];
    EXPECT_TRUE(r.has("comfort menu"));
    // Each new text cuts off the one before; leaving the backlog or reading on stops it.
    const std::vector<std::string> speech = {"speak \"二頁　です\"", "speak stop",
                                             "speak \"三頁\"",       "speak \"二頁　です\"",
                                             "speak stop",           "speak \"1: はい, 2: いいえ\"",
                                             "speak stop",           "speak \"四頁\""};
    EXPECT_EQ(traced(r, {"speak"}), speech);
}

TEST(Access, HeldShoulderSkipsAndATapOfCtrlDoesNot) {
    TempGame game;
    // Control is held for 100 ms, and 500 ms later the first page must still be up. The shoulder
    // is then held for 1000 ms, enough to skip as far as the choice, so the one skip start belongs
    // to the shoulder.
    auto r = play(game, "option skip-unread 1\nkeydown Control\nwait 100\nkeyup Control\nwait 500\n"
                        "expect Label1 caption \"一頁\\r\\n\"\npaddown RightShoulder\nwait 1000\n"
                        "padup RightShoulder\nexpect imgSel(0) visible 1\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.starting("skip start").size(), 1u);
    EXPECT_TRUE(r.has("skip stop choice"));
}

TEST(Access, CopiesThePageTheBacklogAndEveryNewPageWhenSet) {
    TempGame game;
    // The wheel opens the backlog one page back, so the third copy is the first page again. The
    // copy of the third page has no key behind it: it comes from the copy-pages option.
    auto r = play(game, "keydown Control\nkey Ctrl+C\nkeyup Control\nwait 1000\nkey Enter\n"
                        "key Shift+C\nwheel 1\nkey Shift+C\nkey Escape\noption copy-pages 1\n"
                        "key Enter\nkey Enter\nkey Shift+C\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.starting("skip start").size(), 0u); // Ctrl was the start of a copy
    const std::vector<std::string> copies = {"clipboard \"一頁\"", "clipboard \"二頁　です\"",
                                             "clipboard \"一頁\"", "clipboard \"三頁\"",
                                             "clipboard \"1: はい\\n2: いいえ\""};
    EXPECT_EQ(traced(r, {"clipboard"}), copies);
}

TEST(Access, ScreenshotsGoToThePicturesFolder) {
    TempGame game;
    // Lies beside the game's folder, not inside it, so the test removes it at the end.
    const std::filesystem::path pictures = game.dir().string() + ".pictures";
    setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    auto r = play(game, "key F12\nkey F12\n");
    // Cleared before the first assertion, so a failed run does not leave the variable set for
    // later tests.
    unsetenv("XDG_PICTURES_DIR");
    ASSERT_EQ(r.status, 0) << r.errors;
    const auto shots = r.starting("shot ");
    ASSERT_EQ(shots.size(), 2u);
    std::vector<std::filesystem::path> files;
    for (const auto& s : shots) {
        // Cuts off the five characters of "shot " to leave the path.
        files.emplace_back(s.substr(5));
        EXPECT_EQ(files.back().parent_path(), pictures / "teien");
        // Named by the game's title, the window's caption, not by its folder.
        EXPECT_EQ(files.back().filename().string().rfind("ヴェルモラ庭園-", 0), 0u);
        // Loading the file shows that a readable picture was written, not just a name traced.
        QImage image(QString::fromStdString(files.back().string()));
        EXPECT_EQ(image.size(), QSize(kClientWidth, kClientHeight));
    }
    EXPECT_NE(files[0], files[1]); // the same second keeps both
    // The player is told where it went.
    EXPECT_EQ(r.starting("notice \"Screenshot saved in " + (pictures / "teien").string() + ": " +
                         files[0].filename().string())
                  .size(),
              1u)
        << ::testing::PrintToString(r.starting("notice "));
    std::filesystem::remove_all(pictures);
}

namespace {
// Speaks until told the text has ended.
struct FakeSpeech : comforts::Speech {
    std::vector<std::string> said;
    bool talking = false;
    bool available() const override { return true; }
    void say(const std::string& text) override {
        said.push_back(text);
        talking = true;
    }
    // Does not call onDone: being cut off is not the same as reaching the end of the text.
    void stop() override { talking = false; }
    bool speaking() const override { return talking; }
    void finish() {
        // Cleared before the callback, so code that asks speaking() from inside it is told that
        // the speech is over.
        talking = false;
        if (onDone) onDone();
    }
};
} // namespace

TEST(Access, AutoWaitsForTheSpeechToEnd) {
    TempGame game;
    game.write("datafile", test::gameText(kStory));
    // Declared before the runner so that it is destroyed after it; the reader is given its
    // address.
    FakeSpeech speech;
    ScriptRunner::Options options;
    options.session.game = game.dir();
    options.session.readFolder = game.readFolder();
    ScriptRunner* running = nullptr;
    // Captures the pointer by reference, because the runner does not exist yet. It has to be set
    // before run(), which takes the steps.
    options.afterStep = [&](Form&) { running->reader().setSpeech(&speech); };
    ScriptRunner runner(options);
    running = &runner;
    // 1660 ms is 1500 and 80 for each of the two characters of the first page, so auto mode turns
    // to the second just as the wait ends.
    ASSERT_EQ(runner.run(parseScript(test::kNewGame + "option read-aloud 1\nkey A\n"
                                                      "wait 1660\n")),
              0);
    Form& w = runner.window();
    ASSERT_EQ(w.Label1.caption, "二頁　です\r\n");
    ASSERT_EQ(speech.said, std::vector<std::string>{"二頁　です"});
    // Far longer than the 1900 ms this page would get without a voice, yet it must not turn while
    // the speech goes on.
    runner.advance(10000);
    EXPECT_EQ(w.Label1.caption, "二頁　です\r\n");
    // The page's time counts from here, not from when the page appeared.
    speech.finish();
    runner.advance(1899); // 1500 ms and 80 ms for each of five characters
    EXPECT_EQ(w.Label1.caption, "二頁　です\r\n");
    runner.advance(1);
    EXPECT_EQ(w.Label1.caption, "三頁\r\n");
}
