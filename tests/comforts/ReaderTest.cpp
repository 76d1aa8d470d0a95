// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "comforts/Backlog.h"
#include "support/Harness.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

using namespace teien;
using test::RunResult;
using test::runScript;
using test::TempGame;

namespace {
// Four pages, a choice of two answers, then a fifth page that either answer leads to. The number
// of pages before the choice sets the key presses, the back= values and the timings in the tests
// below.
const std::string kStory =
    "一頁\n.\n二頁\n.\n三頁\n.\n四頁\n.\n問い\n.s\nSkip\nはい\nSkip\nいいえ\n-\n"
    "五頁\n.\n";

RunResult play(TempGame& game, const std::string& steps, const std::string& story = kStory) {
    return test::playStory(game, story, steps);
}

// A missing line gives an empty string, so the comparison in the test fails with a message instead
// of reading past the end.
std::string readerLine(const RunResult& r, std::size_t i = 0) {
    auto lines = r.starting("reader ");
    return i < lines.size() ? lines[i] : "";
}

// The backslashes are doubled because the script itself must receive \r\n as an escape.
const std::string kPage4 = "expect Label1 caption \"四頁\\r\\n\"\n";
} // namespace

// Enter, Space and Return each read on by one page, which brings the run to page four. At the
// choice there is no focus until the first Down, which takes answer 0; two more Downs end on 1, so
// the focus holds at the last answer instead of wrapping. Up and Down then return to 1 before
// Enter picks it.
TEST(Comforts, KeysReadOnAndPickChoices) {
    TempGame game;
    auto r =
        play(game, "expect Label1 caption \"一頁\\r\\n\"\nkey Enter\n"
                   "expect Label1 caption \"二頁\\r\\n\"\nkey Space\nkey Return\n" +
                       kPage4 +
                       // Keys the comforts do not use change nothing.
                       "key Left\nkey Z\nkey Shift+Return\n" + kPage4 +
                       "key Enter\nexpect lblSel(1) visible 1\ndump\n"
                       "key Down\ndump\nkey Down\nkey Down\ndump\nkey Up\nkey Down\nkey Enter\n"
                       "expect Label1 caption \"五頁\\r\\n\"\ndump\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(readerLine(r, 0), "reader skip=off auto=0 backlog=0 hidden=0 fullscreen=0 focus=none "
                                "fit=whole back=4 pad=default readings=0");
    EXPECT_EQ(readerLine(r, 1), "reader skip=off auto=0 backlog=0 hidden=0 fullscreen=0 focus=0 "
                                "fit=whole back=4 pad=default readings=0");
    EXPECT_EQ(readerLine(r, 2), "reader skip=off auto=0 backlog=0 hidden=0 fullscreen=0 focus=1 "
                                "fit=whole back=4 pad=default readings=0");
    // The choice counts as a place to go back to as well: back= is 4 while it is on screen and 5
    // on the page after it.
    EXPECT_EQ(readerLine(r, 3), "reader skip=off auto=0 backlog=0 hidden=0 fullscreen=0 focus=none "
                                "fit=whole back=5 pad=default readings=0");

    // The digits pick at once, with no focus shown.
    for (const char* digit : {"1", "2"}) {
        // Each digit gets a game of its own, since picking leaves the choice behind. Three Enters
        // reach page four and the fourth reaches the choice.
        TempGame again;
        auto d = play(again, std::string("key Enter\nkey Enter\nkey Enter\nkey Enter\nkey ") +
                                 digit + "\nexpect Label1 caption \"五頁\\r\\n\"\n");
        ASSERT_EQ(d.status, 0) << digit << d.errors;
    }
}

TEST(Comforts, ClicksHideAndReadOnAsSet) {
    TempGame game;
    // A scripted run clicks as the old player did: the picture does nothing.
    auto r = play(game, "click 300 200\nexpect Label1 caption \"一頁\\r\\n\"\n"
                        "option click-advance 1\nclick 300 200\n"
                        "expect Label1 caption \"二頁\\r\\n\"\nclick 300 540\n"
                        "expect Label1 caption \"三頁\\r\\n\"\n"
                        // The middle button hides the text window; the next click only shows it.
                        "mclick 300 200\ndump\nscreenshot hidden.png\nclick 300 200\n"
                        "expect Label1 caption \"三頁\\r\\n\"\n"
                        "key H\nkey Enter\nexpect Label1 caption \"三頁\\r\\n\"\ndump\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    // Page three is on screen in both dumps, so back=2 stays the same: the click and the Enter
    // that bring the text window back are used up by that and do not read on as well.
    EXPECT_EQ(readerLine(r, 0), "reader skip=off auto=0 backlog=0 hidden=1 fullscreen=0 focus=none "
                                "fit=whole back=2 pad=default readings=0");
    EXPECT_EQ(readerLine(r, 1), "reader skip=off auto=0 backlog=0 hidden=0 fullscreen=0 focus=none "
                                "fit=whole back=2 pad=default readings=0");
    QImage shot((game / "hidden.png").string().c_str());
    ASSERT_FALSE(shot.isNull());
    // Where the black text window was, the form's own grey shows.
    EXPECT_EQ(shot.pixel(300, 550), qRgb(0xF0, 0xF0, 0xF0));
    // An unknown option ends the script with a status of its own instead of being passed over.
    EXPECT_EQ(runScript(game, "option no-such 1\n").status, 2);
}

TEST(Comforts, BacklogPagesBackAndForth) {
    TempGame game;
    // From page four the wheel opens the backlog at page three, PageUp goes to two, and five
    // notches stop at one. PageDown returns to two; the first notch down shows three and the
    // second leaves the backlog, with page four still on screen. The last dump comes after Escape
    // and a right click and shows it closed again.
    auto r = play(game, "key Enter\nkey Enter\nkey Enter\n" + kPage4 +
                            "wheel 1\ndump\nkey PageUp\ndump\nwheel 5\ndump\n"
                            // Nothing of the game reacts while it is open.
                            "click imgAhead\nkey Space\nkey PageDown\ndump\n"
                            "wheel -1\nwheel -1\ndump\n" +
                            kPage4 +
                            "key Up\nkey Escape\nwheel 1\nrclick 300 200\ndump\n"
                            "screenshot back.png\nwheel 1\nscreenshot backlog.png\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    const auto reader = r.starting("reader ");
    const auto pages = r.starting("backlog ");
    // Six dumps but only four backlog lines: a dump writes a page only while the backlog is open.
    ASSERT_EQ(reader.size(), 6u);
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_NE(reader[0].find("backlog=3/4"), std::string::npos) << reader[0];
    EXPECT_EQ(pages[0], "backlog 3 \"三頁\\r\\n\"");
    EXPECT_EQ(pages[1], "backlog 2 \"二頁\\r\\n\"");
    EXPECT_EQ(pages[2], "backlog 1 \"一頁\\r\\n\""); // the oldest holds
    EXPECT_EQ(pages[3], "backlog 2 \"二頁\\r\\n\"");
    EXPECT_NE(reader[4].find("backlog=0"), std::string::npos) << reader[4];
    EXPECT_NE(reader[5].find("backlog=0"), std::string::npos) << reader[5];
    // The backlog's text is drawn in a colour of its own, the arrow hidden.
    QImage normal((game / "back.png").string().c_str()),
        open((game / "backlog.png").string().c_str());
    ASSERT_FALSE(normal.isNull());
    ASSERT_FALSE(open.isNull());
    EXPECT_NE(normal, open);

    // A new game starts a backlog of its own.
    auto fresh = play(game, "key Enter\nmenu システム/ニューゲーム\nwheel 1\ndump\n");
    // On the first page of the new game there is nothing earlier to show, so the wheel leaves the
    // backlog closed. Had the pages of the game before been kept, it would have opened.
    ASSERT_EQ(fresh.status, 0) << fresh.errors;
    EXPECT_NE(readerLine(fresh).find("backlog=0"), std::string::npos) << readerLine(fresh);
}

TEST(Comforts, BacklogPageReplaysItsVoice) {
    TempGame game;
    game.write("state.dat", " 1 \r\n 1 \r\n 1 \r\n");
    // Two Enters stand on the third page, so the wheel shows the second, which has no voice, and
    // the click on it plays nothing.
    auto r = play(game, "key Enter\nkey Enter\nwheel 1\nclick 300 540\n",
                  ".v voice\\a.wav\n声\n.\n次\n.\n終\n.\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.starting("backlog voice ").size(), 0u); // page 2 has no voice
    // One Enter less, and the wheel shows the first page, whose voice the same click plays.
    auto again =
        play(game, "key Enter\nwheel 1\nclick 300 540\n", ".v voice\\a.wav\n声\n.\n次\n.\n終\n.\n");
    ASSERT_EQ(again.status, 0) << again.errors;
    EXPECT_TRUE(again.has("backlog voice voice\\a.wav"));
}

TEST(Comforts, BacklogKeepsTheLastPages) {
    comforts::Backlog b;
    // Five pages more than the backlog holds: 1 to 5 are dropped and 6 becomes the oldest.
    for (int i = 1; i <= 205; ++i) {
        b.startPage({});
        b.appendText(std::to_string(i));
    }
    EXPECT_EQ(b.size(), 200u);
    // With false, the newest page is taken to be on screen already, so the backlog opens on the
    // one before it: 204, not 205.
    ASSERT_TRUE(b.open(false));
    EXPECT_EQ(b.shown().text, "204");
    // More steps than there are pages, to show that going back holds at the oldest one.
    for (int i = 0; i < 300; ++i)
        b.back();
    EXPECT_EQ(b.shown().text, "6");
    // Positions count from 1, the oldest page.
    EXPECT_EQ(b.position(), 1u);
    // At a choice no page is on screen: the newest is shown first.
    b.close();
    ASSERT_TRUE(b.open(true));
    EXPECT_EQ(b.shown().text, "205");
    // Going forward from the newest page closes the backlog, as there is nothing later to show.
    b.forward();
    EXPECT_FALSE(b.isOpen());
    comforts::Backlog one;
    one.startPage({});
    // The only page is the one on screen, so there is nothing to open and the call says so.
    EXPECT_FALSE(one.open(false));
}

TEST(Comforts, SkipPassesReadTextAndStops) {
    TempGame game;
    // The two Enters show pages one to three, and the new game then starts over with those read.
    // Tab skips to page four, the first unread, and stops. With skip-unread set, holding Control
    // passes page four too and stops at the choice.
    auto r = play(game, "key Enter\nkey Enter\nmenu システム/ニューゲーム\n"
                        "expect Label1 caption \"一頁\\r\\n\"\nkey Tab\ndump\nwait 1000\n" +
                            kPage4 +
                            "dump\noption skip-unread 1\nkeydown Control\nwait 1000\n"
                            "expect lblSel(0) visible 1\nkeyup Control\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(readerLine(r, 0), "reader skip=read auto=0 backlog=0 hidden=0 fullscreen=0 "
                                "focus=none fit=whole back=0 pad=default readings=0");
    EXPECT_EQ(readerLine(r, 1), "reader skip=off auto=0 backlog=0 hidden=0 fullscreen=0 focus=none "
                                "fit=whole back=3 pad=default readings=0");
    const int start = r.find("skip start");
    ASSERT_GE(start, 0);
    // Each search begins at the previous find, so the order of the events is checked and not only
    // that they occurred.
    EXPECT_GE(r.find("skip stop unread", start), 0);
    EXPECT_GE(r.find("skip stop choice", r.find("skip stop unread")), 0);
    EXPECT_EQ(r.starting("skip stop").size(), 2u); // the release after the stop adds nothing
    // The next page comes 30 ms after the arrow.
    const auto& timed = r.timed;
    std::vector<long> shown;
    // A timed line begins with its time in milliseconds, and stol reads the number and stops at
    // the text after it.
    for (const auto& l : timed)
        if (l.find(" skip start") != std::string::npos || l.find(" skip stop") != std::string::npos)
            shown.push_back(std::stol(l));
    // Start and stop of the Tab skip, then start and stop of the Control skip; the first two are
    // the ones measured.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[1] - shown[0], 90); // three pages to the unread fourth

    // Any other key or a click stops it.
    TempGame other;
    // No time passes between Tab and Right, so the skip is stopped before its first page turn and
    // page one stays through the wait. The second Tab is stopped by the click, which makes two
    // stops by input.
    auto k = play(other, "key Enter\nkey Enter\nkey Enter\nmenu システム/ニューゲーム\n"
                         "option skip-unread 1\nkey Tab\nkey Right\nwait 1000\n"
                         "expect Label1 caption \"一頁\\r\\n\"\nkey Tab\nclick 300 200\n");
    ASSERT_EQ(k.status, 0) << k.errors;
    EXPECT_EQ(k.starting("skip stop input").size(), 2u);
}

TEST(Comforts, CtrlJoinedByAnotherKeyIsAChordNotASkip) {
    // On a page already read, Ctrl held alone would skip on to the first page not yet read.
    for (const char* chord : {"Ctrl+Comma", "Ctrl+Z", "Ctrl+Return"}) {
        TempGame game;
        // Control goes down before the other key, as on a real keyboard. No skip may start even
        // for a moment, so Control alone cannot act at the instant it is pressed. Page one must
        // also stay, which shows that Ctrl+Return does not read on as a plain Return does.
        auto r = play(game, std::string("key Enter\nkey Enter\nmenu システム/ニューゲーム\n"
                                        "keydown Control\nkey ") +
                                chord +
                                "\nwait 1000\nkeyup Control\n"
                                "expect Label1 caption \"一頁\\r\\n\"\n");
        ASSERT_EQ(r.status, 0) << chord << r.errors;
        EXPECT_FALSE(r.has("skip start")) << chord;
    }
}

TEST(Comforts, AKeyThatEndsAModeAtAChoiceStillPicks) {
    for (const char* pick : {"key 2", "key Down\nkey Down\nkey Return"}) {
        TempGame game;
        // Four Enters reach the choice, where A starts auto. The next key has to do two things,
        // end the mode and act on the choice; if it were used up by the stop, key 2 would pick
        // nothing and page five would not come.
        auto r = play(game, std::string("key Enter\nkey Enter\nkey Enter\nkey Enter\nkey A\n") +
                                pick + "\nexpect Label1 caption \"五頁\\r\\n\"\n");
        ASSERT_EQ(r.status, 0) << pick << r.errors;
        EXPECT_TRUE(r.has("auto stop input")) << pick;
    }
}

TEST(Comforts, ModesStopAtTheEndOfAStory) {
    TempGame game;
    // The story has no choice to stop at. Skipping needs skip-unread because the second page has
    // not been read, and auto, started on the last page, is given far longer than that page's
    // wait.
    auto r = play(game, "option skip-unread 1\nkey Tab\nwait 1000\nkey A\nwait 10000\n",
                  "一頁\n.\n二頁\n.\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_TRUE(r.has("skip stop end"));
    EXPECT_TRUE(r.has("auto stop end"));
}

TEST(Comforts, ReadRecordOutlivesTheRun) {
    TempGame game;
    // Both runs use the same game folder; what the first one read reaches the second only through
    // the record on disk.
    ASSERT_EQ(play(game, "key Enter\nkey Enter\n").status, 0);
    // A later run of the same scenario skips what the first one read.
    auto r = play(game, "key Tab\nwait 1000\n" + kPage4);
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_TRUE(r.has("skip stop unread"));
    // A changed scenario starts afresh.
    auto changed = play(game, "key Tab\nwait 1000\nexpect Label1 caption \"二頁\\r\\n\"\n",
                        kStory + "六頁\n.\n");
    ASSERT_EQ(changed.status, 0) << changed.errors;
}

TEST(Comforts, AnUnwritableReadRecordIsReportedOnce) {
    TempGame game;
    game.write("datafile", test::gameText(kStory));
    // The temporary stream closes at the end of this statement, so the file is in place before the
    // run needs a folder there.
    std::ofstream(game.readFolder()) << "a file where the folder would be";
    testing::internal::CaptureStderr();
    auto r = runScript(game, test::kNewGame + "key Enter\nwait 2500\nkey Enter\n"
                                              "wait 2500\nkey Enter\nwait 2500\n");
    // The capture is ended before any assertion can leave the test, so a failure does not leave
    // stderr captured for the tests that follow.
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_EQ(r.status, 0) << r.errors;
    std::size_t warnings = 0;
    for (auto at = errors.find("cannot write the read record"); at != std::string::npos;
         at = errors.find("cannot write the read record", at + 1))
        ++warnings;
    // Three pages are read, each followed by 2500 ms, and the warning still comes once; the run
    // itself goes on and ends with status 0.
    EXPECT_EQ(warnings, 1u) << errors;
}

TEST(Comforts, AutoReadsOnAfterItsWait) {
    TempGame game;
    // 1500 ms and 80 ms for each of the page's two characters.
    auto r = play(game, "key A\nwait 1659\nexpect Label1 caption \"一頁\\r\\n\"\nwait 1\n"
                        "expect Label1 caption \"二頁\\r\\n\"\ndump\nwait 10000\n"
                        "expect lblSel(0) visible 1\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(readerLine(r), "reader skip=off auto=1 backlog=0 hidden=0 fullscreen=0 focus=none "
                             "fit=whole back=1 pad=default readings=0");
    EXPECT_TRUE(r.has("auto start"));
    EXPECT_TRUE(r.has("auto stop choice"));

    // The Enter that stops auto does not read on too, and page one stays however long the run
    // waits.
    auto stopped =
        play(game, "key A\nkey Enter\nwait 5000\nexpect Label1 caption \"一頁\\r\\n\"\n");
    ASSERT_EQ(stopped.status, 0) << stopped.errors;
    EXPECT_TRUE(stopped.has("auto stop input"));
}

// The wait starts when the sound has ended: 620 + 1660 = 2280 ms for page one. Page three has a
// looping sound, which never ends by itself, so it turns after the plain 1660 ms.
TEST(Comforts, AutoWaitsForASoundToEndButNotForALoop) {
    TempGame game;
    // A sound that is not in the game plays the 620 ms chime instead.
    auto r = play(game,
                  "key A\nwait 2279\nexpect Label1 caption \"一頁\\r\\n\"\nwait 1\n"
                  "expect Label1 caption \"二頁\\r\\n\"\nwait 1660\n"
                  "expect Label1 caption \"三頁\\r\\n\"\nwait 1660\n"
                  "expect Label1 caption \"四頁\\r\\n\"\n",
                  ".n none.wav\n一頁\n.\n二頁\n.\n.r none.wav\n三頁\n.\n四頁\n.\n");
    ASSERT_EQ(r.status, 0) << r.errors;
}

TEST(Comforts, FullscreenAndMenuKeys) {
    TempGame game;
    // F11 turns fullscreen on and Alt+Return turns it off again, so both keys work the same
    // switch. Escape is pressed only once the window is normal, where it opens the menu as the
    // right click does.
    auto r = play(game, "key F11\ndump\nkey Alt+Return\ndump\nkey Escape\nrclick 300 200\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_NE(readerLine(r, 0).find("fullscreen=1"), std::string::npos);
    EXPECT_NE(readerLine(r, 1).find("fullscreen=0"), std::string::npos);
    EXPECT_EQ(r.starting("comfort menu").size(), 2u);
}

TEST(Comforts, SkipThroughTheDemoToItsFirstChoice) {
    TempGame game(std::filesystem::path(TEIEN_DEMO_DIR), true);
    std::string read;
    // The demo is read by hand first, so that every page up to the choice is in the record when
    // the new game skips.
    for (int i = 0; i < 16; ++i) // the video holds the arrow back for a while
        read += "key Enter\nwait 4000\n";
    auto r = runScript(game, test::kNewGame + "wait 3000\n" + read +
                                 "expect imgSel(0) visible 1\nmenu システム/ニューゲーム\n"
                                 "key Tab\nwait 3000\nexpect imgSel(0) visible 1\ndump\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    const int start = r.find("skip start");
    ASSERT_GE(start, 0);
    EXPECT_GE(r.find("skip stop choice", start), 0);
    EXPECT_EQ(r.starting("skip stop").size(), 1u);
    // Skipping made the calls reading by hand made, from the second page to the choice: the
    // transitions ran to their last picture and wrote their records.
    auto calls = [&](int from, int to) {
        std::vector<std::string> out;
        for (int i = from + 1; i < to; ++i)
            for (const char* kind : {"write ", "load ", "snd ", "mmc "})
                if (r.trace[i].rfind(kind, 0) == 0) out.push_back(r.trace[i]);
        return out;
    };
    const int firstPage = r.find("load Picture1 %GAME%\\data\\001.jpg");
    const int firstChoice = r.find("beep", firstPage);
    // Without this, a beep that was not found would give an empty range.
    ASSERT_GE(firstChoice, 0);
    const auto byHand = calls(firstPage, firstChoice);
    // Two empty lists would be equal, so the comparison below means something only if reading by
    // hand made a fair number of calls.
    EXPECT_GT(byHand.size(), 20u);
    // The skip's range starts after its own start line, when the first page is already on screen,
    // and ends at the next beep, the same end as for reading by hand.
    EXPECT_EQ(calls(start, r.find("beep", start)), byHand);
    EXPECT_EQ(readerLine(r), "reader skip=off auto=0 backlog=0 hidden=0 fullscreen=0 focus=none "
                             "fit=whole back=12 pad=default readings=0");
}
