// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DesignArt.h"
#include "platform/Render.h"
#include "support/Harness.h"

#include <QImage>
#include <QImageReader>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace teien;
using test::RunResult;
using test::runScript;
using test::TempGame;

namespace {
// The main window is driven from program start by short scripts, each in a temporary game folder
// that a test may first alter. A run gives back a status, error text and an ordered trace, and the
// tests compare these with the files left on disk and with screenshots. Dumps write one trace line
// per control, and this helper picks the first line for a name, or an empty string if there is
// none. The space after the name keeps Label1 from matching a longer name.
std::string controlLine(const test::RunResult& r, const std::string& name) {
    for (const auto& l : r.starting("control " + name + " "))
        return l;
    return "";
}
} // namespace

TEST(Foundation, StartStateOfEveryControl) {
    TempGame game;
    // The dump comes without any wait before it, so it shows the window before the opening moves
    // on.
    auto r = runScript(game, "dump\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    // name, visible, enabled, caption, picture
    const char* expected[][5] = {
        {"Picture1", "1", "1", "", "%GAME%\\Data\\題字.jpg"},
        {"Label1", "1", "1", "　　　", ""},
        {"txtTell", "0", "1", "", ""},
        {"imgAhead", "0", "0", "", "design"},
        {"imgSel(0)", "0", "1", "", "design"},
        {"imgSel(1)", "0", "1", "", "design"},
        {"lblSel(0)", "1", "1", "Label1", ""},
        {"lblSel(1)", "1", "1", "Label1", ""},
        {"Label2", "0", "0", "1枚目", ""},
        {"CGBack", "0", "0", "", "design"},
        {"SystemBack", "0", "0", "", "design"},
        {"MusicBack", "0", "0", "", "design"},
        {"CGGo", "0", "0", "", "design"},
        {"MusicPlay", "0", "0", "", "design"},
        {"MusicGo", "0", "0", "", "design"},
        {"MusicStop", "0", "0", "", "design"},
        {"MMControl1", "0", "1", "", ""},
        {"CGPic(0)", "0", "1", "", ""},
        {"CGPic(16)", "0", "1", "", ""},
        {"Master(0)", "0", "1", "", "design"},
        {"Master(1)", "0", "1", "", "design"},
        {"NewGameImage", "0", "1", "", "design"},
        {"AnimeImage", "0", "0", "", "design"},
        {"EndImage", "0", "1", "", "design"},
        {"Shape1", "0", "1", "", ""},
        {"Timer1", "0", "1", "", ""},
        {"Timer2", "0", "1", "", ""},
        {"Timer3", "0", "0", "", ""},
    };
    for (auto& e : expected) {
        // The whole line is rebuilt and compared, so a change in any of the four properties fails,
        // and the message shows both lines.
        const std::string want = std::string("control ") + e[0] + " visible=" + e[1] +
                                 " enabled=" + e[2] + " caption=\"" + e[3] + "\" picture=\"" +
                                 e[4] + "\"";
        EXPECT_EQ(controlLine(r, e[0]), want);
    }
    EXPECT_TRUE(r.has("menu システム checked=0 enabled=0"));
    // An item reports its own enabled flag: this one is enabled although the menu above it is not.
    EXPECT_TRUE(r.has("menu システム/セーブ/セーブ３ checked=0 enabled=1"));
    EXPECT_TRUE(r.has("menu バージョン情報 checked=0 enabled=1"));
}

// The three lines of state.dat stand for sound effects, voice and music in that order. A 1 marks
// the first item of a pair and a 0 the second; the 2 in the second case marks neither.
TEST(Foundation, CheckMarksFollowStateDat) {
    struct Case {
        std::string bytes;
        const char* marks[6]; // SE on/off, VOICE on/off, BGM on/off
    } cases[] = {
        {" 1 \r\n 0 \r\n 1 \r\n", {"1", "0", "0", "1", "1", "0"}},
        {" 2 \r\n 1 \r\n 0 \r\n", {"0", "0", "1", "0", "0", "1"}},
    };
    // The order must match the marks above, since both are read with the same index.
    const char* items[] = {"設定/効果音/あり", "設定/効果音/なし", "設定/VOICE/あり",
                           "設定/VOICE/なし",  "設定/BGM/あり",    "設定/BGM/なし"};
    for (const auto& c : cases) {
        TempGame game;
        game.write("state.dat", c.bytes);
        std::string script;
        for (int i = 0; i < 6; ++i)
            script += std::string("expect ") + items[i] + " checked " + c.marks[i] + "\n";
        auto r = runScript(game, script);
        EXPECT_EQ(r.status, 0) << c.bytes << r.errors;
    }
}

TEST(Foundation, MenuCommandsRewriteStateDat) {
    TempGame game;
    // Starting from 2, 0, 1, the three commands set music to 0, sound effects to 1 and voice to 1,
    // which gives 1, 1, 0.
    game.write("state.dat", " 2 \r\n 0 \r\n 1 \r\n");
    auto r = runScript(game, "menu 設定/BGM/なし\n"
                             "expect 設定/BGM/なし checked 1\n"
                             "expect 設定/BGM/あり checked 0\n"
                             "expect 設定/効果音/あり checked 0\n"
                             "menu 設定/効果音/あり\n"
                             "menu 設定/VOICE/あり\n"
                             "dump\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(game.read("state.dat"), " 1 \r\n 1 \r\n 0 \r\n");
    // Every command writes the file at once, so three commands make three writes.
    EXPECT_EQ(r.starting("write ").size(), 3u);
    EXPECT_TRUE(r.has("menu 設定/効果音/あり checked=1 enabled=1"));
    EXPECT_TRUE(r.has("menu 設定/VOICE/なし checked=0 enabled=1"));
}

TEST(Foundation, CloseBoxAndEndMenu) {
    {
        TempGame game;
        // The commands after the close must leave nothing in the trace: the last line is still the
        // exit, not a line of the dump.
        auto r = runScript(game, "close\nwait 5000\ndump\n");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.trace.back(), "exit");
        EXPECT_TRUE(r.has("snd NULL 1"));
        EXPECT_TRUE(r.starting("mci ").empty()); // no music was ever started
    }
    {
        // After the title theme started, the close box stops it.
        TempGame game;
        auto r = runScript(game, "wait 3000\nclose\n");
        int stop = r.find("mci Stop MIDI1 => \"\"");
        // A missing line gives -1, and the next line would then read the wrong entry.
        ASSERT_GE(stop, 0);
        EXPECT_EQ(r.trace[stop + 1], "mci Close MIDI1 => \"\"");
        EXPECT_EQ(r.trace.back(), "exit");
    }
    {
        // "おわり" is disabled until a title laid out by the screen switch; reach it via a
        // new game, then end: "Close MIDI1" is sent without a stop.
        TempGame game;
        game.write("datafile", test::gameText("こんにちは\n.\n"));
        // The first use of the menu item has no effect, as the label still being visible shows.
        // The second, after the story has begun, ends the program.
        auto r = runScript(game, "menu システム/おわり\nexpect Label1 visible 1\nwait 3000\n"
                                 "click NewGameImage\nmenu システム/おわり\nwait 1000\n");
        ASSERT_EQ(r.status, 0) << r.errors;
        EXPECT_EQ(r.trace.back(), "exit");
        // The page the story was left on is saved as the program ends.
        EXPECT_EQ(r.trace[r.trace.size() - 2].rfind("autosave auto", 0), 0u);
        // Counted back from the end, the order is sound off, music closed, page saved, exit.
        EXPECT_EQ(r.trace[r.trace.size() - 3], "mci Close MIDI1 => \"\"");
        EXPECT_EQ(r.trace[r.trace.size() - 4], "snd NULL 1");
    }
}

// The number cases cover a value one above what a byte holds, a missing third line and text in
// place of a number. The picture is tried both absent and unreadable. Each must end the program
// with a message, not with a failed script.
TEST(Foundation, BadStartFilesEndWithAMessageNamingThem) {
    struct Case {
        std::string file, bytes, mentions;
        bool remove;
    } cases[] = {
        {"state.dat", "", "state.dat", true},
        {"state.dat", " 1 \r\n 256 \r\n 1 \r\n", "state.dat", false},
        {"state.dat", " 1 \r\n 1 \r\n", "state.dat", false},
        {"state.dat", " 1 \r\n x \r\n 1 \r\n", "state.dat", false},
        {"Data/題字.jpg", "", "題字.jpg", true},
        {"Data/題字.jpg", "not a picture", "題字.jpg", false},
    };
    for (const auto& c : cases) {
        TempGame game;
        // An absent file and a file with bad content are separate cases; for the absent one the
        // bytes in the table are not used.
        if (c.remove)
            std::filesystem::remove(game / c.file);
        else
            game.write(c.file, c.bytes);
        auto r = runScript(game, "wait 5000\n");
        EXPECT_EQ(r.status, 0);
        auto boxes = r.starting("msgbox ");
        // Must hold before the first box is read below.
        ASSERT_EQ(boxes.size(), 1u) << c.file;
        EXPECT_NE(boxes[0].find(c.mentions), std::string::npos) << boxes[0];
        EXPECT_EQ(r.trace.back(), "exit");
        // The wait of five seconds would give the opening time to go on, so a fourth line would
        // show that something still ran.
        EXPECT_EQ(r.trace.size(), 3u); // load, msgbox, exit: nothing ran after it
    }
}

TEST(Foundation, UnwritableStateDatIsReportedAndTheGameGoesOn) {
    TempGame game;
    // No file may grow past a few bytes during the run: the write fails, even for root.
    struct SmallFiles {
        // Sets the limit for the whole process, so it must be held only while the script runs.
        SmallFiles() {
            ::getrlimit(RLIMIT_FSIZE, &before);
            // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it
            // lets the write return an error that the game can report. This comes before the limit
            // is lowered, so no write meets the limit with the default action in place.
            ignored = std::signal(SIGXFSZ, SIG_IGN);
            rlimit small = before;
            // Only the soft limit is lowered, since an unprivileged process could not raise a
            // lowered hard limit again. One line of state.dat, such as " 1 \r\n", already takes 5
            // bytes, so the first line alone is too long.
            small.rlim_cur = 4;
            ::setrlimit(RLIMIT_FSIZE, &small);
        }
        // Undone in the opposite order: the limit is lifted first, while the signal is still
        // ignored.
        ~SmallFiles() {
            ::setrlimit(RLIMIT_FSIZE, &before);
            std::signal(SIGXFSZ, ignored);
        }
        rlimit before{};
        void (*ignored)(int) = nullptr;
    };
    RunResult r;
    {
        // The inner block ends the limit before the checks, so the test's own output is not held
        // to 4 bytes.
        const SmallFiles limit;
        // The check mark follows the choice even though it could not be stored.
        r = runScript(game, "menu 設定/BGM/なし\nexpect 設定/BGM/なし checked 1\nwait 1000\n");
    }
    EXPECT_EQ(r.status, 0) << r.errors;
    auto boxes = r.starting("msgbox ");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("state.dat"), std::string::npos);
    EXPECT_TRUE(r.has("load Picture1 %GAME%\\Data\\お断り.bmp")); // the opening went on
    // The old content is whole: the failed write neither emptied the file nor left part of a new
    // one.
    EXPECT_EQ(game.read("state.dat"), " 1 \r\n 0 \r\n 1 \r\n");
}

TEST(Foundation, StartUpPictureLandsAtTenTenPixelForPixel) {
    TempGame game;
    auto r = runScript(game, "screenshot shot.png\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    QImage shot(QString::fromStdString((game / "shot.png").string()));
    QImageReader reader(QString::fromStdString((game / "Data/題字.jpg").string()));
    // Brought to a 32-bit format without alpha, so that the pixel values can be compared directly.
    QImage pic = reader.read().convertToFormat(QImage::Format_RGB32);
    // Both sizes are settled first, because the loops read pixels by fixed coordinates.
    ASSERT_EQ(shot.size(), QSize(kClientWidth, kClientHeight));
    ASSERT_EQ(pic.size(), QSize(640, 480));
    // Picture pixel 0, 0 must lie at 10, 10 and the last one, 639, 479, at 649, 489. The first
    // difference ends the test, which spares the log up to 307200 messages.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            ASSERT_EQ(shot.pixel(x + 10, y + 10), pic.pixel(x, y)) << x << "," << y;
    // The text window: three ideographic spaces on black, nothing else.
    for (int y = 496; y < 601; ++y)
        for (int x = 8; x < 653; ++x)
            ASSERT_EQ(shot.pixel(x, y), qRgb(0, 0, 0)) << x << "," << y;
}

// A script that cannot be carried out gives 2, whether the command, the control, the menu item or
// the property is unknown; an expectation that does not hold gives 1. Blank lines and comments
// count as lines, so the expectation after them is reported as script:3.
TEST(Foundation, ScriptErrorsAndFailedExpectations) {
    TempGame game;
    struct Case {
        std::string script;
        int status;
        std::string mentions;
    } cases[] = {
        {"wait 10\nfly away\n", 2, "script:2"},
        {"click NoSuchControl\n", 2, "script:1"},
        {"menu システム/ない\n", 2, "script:1"},
        {"\n# comment\nexpect Label1 visible 0\n", 1, "script:3"},
        {"expect Label1 caption \"x\"\n", 1, "actual \"　　　\""},
        {"expect Label1 colour 1\n", 2, "script:1"},
        {"wait 10\nexpect Picture1 picture \"%GAME%\\Data\\題字.jpg\"\n", 0, ""},
    };
    for (const auto& c : cases) {
        auto r = runScript(game, c.script);
        EXPECT_EQ(r.status, c.status) << c.script;
        EXPECT_NE(r.errors.find(c.mentions), std::string::npos) << r.errors;
    }
}

// The story has two pages, so a click that wrongly turned the page would show as the second
// caption. Clicks on the picture and on the text must do nothing; only the button and then the
// arrow move the game on.
TEST(Foundation, ClicksReachOnlyTheTopmostVisibleEnabledControl) {
    TempGame game;
    game.write("datafile", test::gameText("一頁目\n.\n二頁目\n.\n"));
    // Before the title, the arrow is hidden: a click where it lies does nothing.
    auto r = runScript(game, "click 616 568\nwait 3000\nclick 10 10\nclick 300 520\n"
                             "click NewGameImage\nexpect Label1 caption \"一頁目\\r\\n\"\n"
                             "click 300 520\nexpect Label1 caption \"一頁目\\r\\n\"\n"
                             "click imgAhead\nexpect Label1 caption \"二頁目\\r\\n\"\n");
    EXPECT_EQ(r.status, 0) << r.errors;
}

TEST(Foundation, TheFirstTitleShowsTheGamesOwnButtonsAsEveryLaterOneDoes) {
    // The buttons are 26 rows high but only 24 apart: the first begins at 306 and the next at 330,
    // so each reaches two rows into the one below.
    const std::pair<const char*, QRect> buttons[] = {
        {"NewGameImage", {186, 306, 211, 26}}, {"LoadGameImage", {186, 330, 211, 26}},
        {"CGImage", {186, 354, 211, 26}},      {"SceneImage", {186, 378, 211, 26}},
        {"MusicImage", {186, 402, 211, 26}},   {"AnimeImage", {186, 426, 211, 26}},
        {"EndImage", {186, 450, 211, 26}}};
    // Cuts one rectangle out of a screenshot saved in the game folder.
    const auto region = [](const TempGame& game, const char* file, QRect r) {
        return QImage(QString::fromStdString((game / file).string())).copy(r);
    };
    TempGame game;
    // The first picture is taken of the title the opening leads to, the second after going to the
    // load screen and back.
    auto r = runScript(game, "wait 3000\nscreenshot first.png\ndump\nclick LoadGameImage\n"
                             "click EndImage\nscreenshot later.png\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    for (const auto& [name, rect] : buttons) {
        EXPECT_EQ(region(game, "first.png", rect), region(game, "later.png", rect)) << name;
        // Still the form's own picture, as dumps name it.
        EXPECT_NE(controlLine(r, name).find(" picture=\"design\""), std::string::npos) << name;
    }

    // A folder without the picture keeps the stand-in drawn for it.
    std::filesystem::remove(game / "Data/NewGame.bmp");
    // Overwrites first.png only; later.png from the run before stays in the folder and serves as
    // the reference below.
    r = runScript(game, "wait 3000\nscreenshot first.png\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    // The button below covers its last two rows.
    const QRect uncovered(0, 0, 211, 24);
    // The crop is taken at the button's place in the window, 186, 306, and compared with the same
    // 24 rows at the top of the drawn picture.
    EXPECT_EQ(
        region(game, "first.png", uncovered.translated(buttons[0].second.topLeft())),
        art::button(art::Button::NewGame).convertToFormat(QImage::Format_RGB32).copy(uncovered));
    // The button whose picture is still there looks as before, so one missing file affects one
    // button only.
    EXPECT_EQ(region(game, "first.png", buttons[1].second),
              region(game, "later.png", buttons[1].second));
}
