// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Harness.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

using namespace teien;
using test::RunResult;
using test::runScript;
using test::TempGame;

namespace {
// Runs short stories with music and video and checks the trace of media commands, the times in
// that trace and the colours in screenshots. Stories that need the sample video or the sound
// switches go through play, which writes state.dat and copies the video into the game's avi folder
// before it hands the scenario to playStory. timesOf then picks out when a command was sent, and
// hue turns a screenshot pixel into a letter. Times count in milliseconds from the start of the
// program, so the title's 3000 ms come before the first page.
RunResult play(TempGame& game, const std::string& scenario, const std::string& steps) {
    game.write("state.dat", " 1 \r\n 1 \r\n 1 \r\n");
    std::filesystem::create_directories(game / "avi");
    std::filesystem::copy_file(std::filesystem::path(TEIEN_TEST_DATA) / "media/colors.mpg",
                               game / "avi/colors.mpg");
    return test::playStory(game, scenario, steps);
}

// An entry is split at its first space, and the rest must equal the line in full: "3500 beep"
// gives "3500" for "beep". The times stay text, in trace order.
std::vector<std::string> timesOf(const RunResult& r, const std::string& line) {
    std::vector<std::string> out;
    for (const auto& t : r.timed)
        if (t.substr(t.find(' ') + 1) == line) out.push_back(t.substr(0, t.find(' ')));
    return out;
}

// The colour family of a client pixel: 'r', 'g', 'b' or '?'.
char hue(const QImage& shot, int x, int y) {
    QColor c = shot.pixelColor(x, y);
    // The gap between 100 and 150 leaves room for lossy video colours but rejects mixtures: (200,
    // 120, 50) gives '?', because its green is not below 100.
    if (c.red() > 150 && c.green() < 100 && c.blue() < 100) return 'r';
    if (c.green() > 150 && c.red() < 100 && c.blue() < 100) return 'g';
    if (c.blue() > 150 && c.red() < 100 && c.green() < 100) return 'b';
    return '?';
}
} // namespace

TEST(MusicLoop, TheTitleThemeRestartsExactlyAtItsEndUntilStopped) {
    TempGame game;
    // The fixture theme lasts 500 ms.
    auto r = runScript(game, "wait 4200\n");
    // The next restart would fall at 4500, after the run's end at 4200.
    EXPECT_EQ(timesOf(r, "mci Play MIDI1 from 0 notify => \"\""),
              (std::vector<std::string>{"3000", "3500", "4000"}));
    TempGame stopped;
    auto r2 = play(stopped, "一\n.\n", "wait 2000\n");
    // The 2000 ms would hold four passes of the theme, so a single start shows that leaving the
    // title ended the loop.
    EXPECT_EQ(timesOf(r2, "mci Play MIDI1 from 0 notify => \"\"").size(), 1u);
}

TEST(MusicLoop, APlayOnceTrackRepeatsOnceLoopingMusicHasStarted) {
    TempGame game;
    auto r = play(game, "一\n.y midi\\track.mid\n二\n.x midi\\track.mid\n三\n.\n",
                  "wait 100\nclick imgAhead\nwait 1200\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    int x = r.find("mci Close all => \"\"");
    ASSERT_GE(x, 0);
    EXPECT_EQ(r.trace[x - 2], "mci Stop MIDI1 => \"\"");
    EXPECT_EQ(r.trace[x + 2], "mci Play MIDI1 => \"\"");
    // Started at 3100, the x track ends at 3600 and the loop restarts it.
    auto restarts = timesOf(r, "mci Play MIDI1 from 0 notify => \"\"");
    // The two starts at 3000 are the title theme and the y track. The x track's own start is
    // logged without "from 0 notify" and so is not in this list. The run ends at 4300, before a
    // restart at 4600.
    EXPECT_EQ(restarts, (std::vector<std::string>{"3000", "3000", "3600", "4100"}));
}

TEST(VideoRun, FramesLandInThePictureAreaOnTime) {
    TempGame game;
    auto r = play(game, ".g avi\\colors.mpg\n話\n.\n",
                  "wait 200\nscreenshot a.png\nwait 400\nscreenshot b.png\nwait 300\n"
                  "screenshot c.png\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    const char expected[] = {'r', 'g', 'b'};
    const char* shots[] = {"a.png", "b.png", "c.png"};
    for (int i = 0; i < 3; ++i) {
        QImage shot(QString::fromStdString((game / shots[i]).string()));
        // The picture area begins at (10, 10) in the window, so this samples the point (80, 60) of
        // the video, at 200, 600 and 900 ms into the story.
        EXPECT_EQ(hue(shot, 10 + 80, 10 + 60), expected[i]) << shots[i];
    }
    EXPECT_TRUE(r.has("mmc FileName=%GAME%\\avi\\colors.mpg"));
}

TEST(VideoRun, Timer3LoopsUntilKAndAPictureClosesTheVideo) {
    TempGame game;
    auto r = play(game, ".l avi\\colors.mpg\n一\n.\n.l avi\\colors.mpg\n.k\n二\n.\n",
                  "wait 2500\nclick imgAhead\nclick imgAhead\nwait 3000\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    // Restarted after each pass while the loop is on; the second ".l" was ignored.
    EXPECT_GE(r.starting("mmc Command=play").size(), 2u);
    EXPECT_EQ(r.starting("mmc Command=Open").size(), 1u);
    int k = r.find("mmc Command=play");
    // The loop below checks nothing when the list is empty, so a run without this line has to end
    // here.
    ASSERT_GE(k, 0);
    // The times are compared as numbers, since as text "10000" would sort before "5600". The bound
    // leaves 100 ms after the clicks.
    const auto plays = timesOf(r, "mmc Command=play");
    // After ".k" (at 5500) the pass that runs ends and nothing restarts it.
    for (const auto& t : plays)
        EXPECT_LE(std::stoi(t), 5600) << t;
}

TEST(VideoRun, AMissingVideoDrawsNothingAndNeverCountsAsStopped) {
    TempGame game;
    auto r = play(game, ".l avi\\none.mpg\n一\n.\n", "wait 1000\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_TRUE(r.starting("mmc Command=Prev").size() == 1u); // the open sequence's only
    EXPECT_TRUE(r.starting("msgbox").empty());
}

TEST(VideoRun, MusicCloseAllAlsoClosesTheVideo) {
    TempGame game;
    // ".y" holds the reading until the click at 200 ms, which then reads on to ".x" and its "Close
    // all". The 3000 ms after it leave time for restarts that must not come.
    auto r = play(game, ".l avi\\colors.mpg\n.y midi\\track.mid\n一\n.x midi\\track.mid\n二\n.\n",
                  "wait 200\nclick imgAhead\nwait 3000\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    // Closed by "Close all", the video no longer counts as stopped, so Timer3 never restarts it.
    EXPECT_TRUE(r.starting("mmc Command=play").empty());
}
