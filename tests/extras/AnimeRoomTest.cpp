// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "extras/ExtrasSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace teien::test;

namespace {

// Walks through the animation room from the title and compares the complete list of video commands
// with the expected one. writeGame unlocks the extras and lists two animations, kOpen waits for
// the title and enters the room, and playing gives the commands that one press of MusicPlay must
// send. The test joins these with the commands for stopping and for leaving, then checks when the
// title theme ends.
const std::string kOpen = "wait 3000\nclick AnimeImage\n";

// Close comes first even when no video is open yet, so the first and the second play send the same
// seven commands.
std::vector<std::string> playing(const std::string& name) {
    return {"mmc Command=Close",
            "mmc DeviceType=mpegvideo",
            "mmc FileName=%GAME%\\avi\\" + name + ".mpg",
            "mmc Command=Open",
            "mmc Command=Sound",
            "mmc Command=Prev",
            "mmc Command=Play"};
}

void writeGame(const TempGame& game) {
    unlockExtras(game);
    // Only "movie" gets a video file. "other" serves as the list's end and is not played.
    game.write("animelist.dat", gameText("2\nmovie\nother\n"));
    std::filesystem::create_directories(game / "avi");
    std::filesystem::copy_file(std::filesystem::path(TEIEN_TEST_DATA) / "media/colors.mpg",
                               game / "avi/movie.mpg");
}

} // namespace

TEST(AnimeRoom, StepsPlaysStopsAndGoesBack) {
    TempGame game;
    writeGame(game);
    // MusicBack on the first entry and MusicGo on the last one change nothing, so the list does
    // not wrap around.
    auto r = runScript(game, kOpen + "expect Label1 caption movie\nexpect MusicStop visible 1\n"
                                     "click MusicBack\nexpect Label1 caption movie\n"
                                     "click MusicPlay\nwait 200\nclick MusicStop\n"
                                     "click MusicGo\nexpect Label1 caption other\n"
                                     "click MusicGo\nexpect Label1 caption other\n"
                                     "click MusicBack\nclick MusicPlay\nclick SystemBack\n"
                                     "expect AnimeImage visible 1\nexpect MusicPlay visible 0\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    std::vector<std::string> want = playing("movie");
    want.push_back("mmc Command=Stop");
    for (const auto& l : playing("movie"))
        want.push_back(l);
    // SystemBack is clicked while the second play is running, so leaving sends Stop and then
    // Close.
    want.push_back("mmc Command=Stop");
    want.push_back("mmc Command=Close");
    EXPECT_EQ(r.starting("mmc "), want);
    // The title theme plays on with the video and stops only on the way back.
    const int secondPlay = r.find("mmc Command=Play", r.find("mmc Command=Play") + 1);
    // Both play sequences contain a Close, so the search starts after the second Play to find the
    // one sent on leaving.
    const int back = r.find("mmc Command=Close", secondPlay);
    ASSERT_GE(back, 0);
    EXPECT_EQ(r.find("mci Stop MIDI1 => \"\""), back + 1);
    EXPECT_EQ(r.trace[back + 2], "mci Close MIDI1 => \"\"");
}
