// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "extras/ExtrasSupport.h"

#include <gtest/gtest.h>

using namespace teien::test;

namespace {

// The tests play the music room through scripts run on a throwaway game folder and then read the
// trace of sound and message calls. Each script begins with this opening, which waits for the
// title and enters the room, and continues with clicks and expectations. A run's status tells
// whether those expectations held, so it is checked before the trace is indexed.
const std::string kOpen = "wait 3000\nclick MusicImage\n";
const std::string kTrack = "mci Open \"%GAME%\\midi\\track.mid\" alias MIDI1 => \"\"";

// The list holds a count and then that many names, each also the name of a file under midi. The
// last name has no such file, which gives the failing case.
void writeGame(const TempGame& game) {
    unlockExtras(game);
    game.write("list.dat", gameText("3\nソウマのテーマ\ntrack\nnone\n"));
}

} // namespace

TEST(MusicRoom, StepsThroughTheTracksWithoutWrapping) {
    TempGame game;
    writeGame(game);
    auto r =
        runScript(game, kOpen + "expect Label1 caption ソウマのテーマ\nexpect MusicStop visible 1\n"
                                "expect CGGo visible 0\nexpect NewGameImage visible 0\n"
                                "click MusicBack\nexpect Label1 caption ソウマのテーマ\n"
                                "click MusicGo\nexpect Label1 caption track\n"
                                "click MusicGo\nexpect Label1 caption none\n"
                                "click MusicGo\nexpect Label1 caption none\n"
                                "click MusicBack\nexpect Label1 caption track\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    // Stepping plays nothing: only the title theme was opened.
    EXPECT_EQ(r.starting("mci Open").size(), 1u);
    // The title theme is not even stopped while the player steps through the names.
    EXPECT_TRUE(r.starting("mci Stop").empty());
}

TEST(MusicRoom, PlayLoopsTheTrackAndStopSilencesIt) {
    TempGame game;
    writeGame(game);
    auto r = runScript(game, kOpen + "click MusicGo\nclick MusicPlay\nwait 1200\nclick MusicStop\n"
                                     "wait 1000\nclick SystemBack\nexpect MusicImage visible 1\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    const int open = r.find(kTrack);
    // The lines before the opening are indexed next, so a missing line (-1) or one too near the
    // start must end the test here.
    ASSERT_GE(open, 2);
    EXPECT_EQ(r.trace[open - 2], "mci Stop MIDI1 => \"\"");
    EXPECT_EQ(r.trace[open - 1], "mci Close MIDI1 => \"\"");
    EXPECT_EQ(r.trace[open + 2], "mci Play MIDI1 from 0 notify => \"\"");
    // The half-second track restarts twice in 1.2 s, then stop closes it and nothing restarts.
    const std::vector<std::string> tail(r.trace.begin() + open, r.trace.end());
    // The tail starts at the track's opening, so the title theme's first start is left out: one
    // start by the button, two restarts and the title theme on the way back make 4.
    EXPECT_EQ(std::count(tail.begin(), tail.end(), "mci Play MIDI1 from 0 notify => \"\""), 4);
    // Searched from the opening onwards, since the same stop line also comes just before it.
    const int stop = r.find("mci Stop MIDI1 => \"\"", open);
    ASSERT_GE(stop, 0);
    EXPECT_EQ(r.trace[stop + 1], "mci Close MIDI1 => \"\"");
    EXPECT_EQ(r.find("mci Status MIDI1 mode => \"stopped\"", stop), -1);
    // Back: the music is stopped again and the title theme starts.
    EXPECT_EQ(r.trace[stop + 2], "mci Stop MIDI1 => \"\"");
    // The title theme was opened once before the room, so only an opening after the stop counts.
    EXPECT_GE(r.find("mci Open \"%GAME%\\midi\\ソウマのテーマ.mid\" alias MIDI1 => \"\"", stop), 0);
}

TEST(MusicRoom, TrackThatCannotBeOpenedIsReportedInSilence) {
    TempGame game;
    writeGame(game);
    auto r = runScript(game, kOpen + "click MusicGo\nclick MusicGo\nclick MusicPlay\n"
                                     "expect MusicPlay visible 1\nexpect Label1 caption none\n"
                                     "click MusicBack\nclick MusicPlay\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    const int box = r.find("msgbox ヴェルモラ庭園 | 曲のファイルを開けません。(midi\\none.mid)");
    ASSERT_GE(box, 2);
    EXPECT_EQ(r.trace[box - 2], "mci Stop MIDI1 => \"\"");
    EXPECT_EQ(r.trace[box - 1], "mci Close MIDI1 => \"\"");
    // The room stays and the next track plays.
    EXPECT_GT(r.find(kTrack), box);
    EXPECT_NE(r.trace.back(), "exit");
}

TEST(MusicRoom, LockedExtrasOnlyShowTheNotice) {
    TempGame game; // every extra locked
    // NewGameImage still shown and SystemBack still hidden mean that the click did not leave the
    // title.
    for (const char* button : {"CGImage", "SceneImage", "MusicImage", "AnimeImage"}) {
        auto r =
            runScript(game, std::string("wait 3000\nclick ") + button +
                                "\nexpect Label1 caption ゲームをクリアーしてください。\n"
                                "expect SystemBack visible 0\nexpect NewGameImage visible 1\n");
        EXPECT_EQ(r.status, 0) << button << r.errors;
    }
}
