// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "MediaTestSupport.h"

using namespace teien;
using namespace teien::testing;

namespace {

class MciTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.write("half.mid", noteSong(480)); // 500 ms
        // The tempo changes at tick 480 in one track while the note lasts 960 ticks in the other.
        // The first 480 ticks take 500 ms at the default tempo and the other 480 take 1000 ms, so
        // the length is right only if the change applies across tracks.
        dir.write("long.mid", midiFile(1, 480,
                                       {{{480, tempo(1'000'000)}}, // 1500 ms
                                        {{0, {0x90, 60, 100}}, {960, {0x80, 60, 0}}}}));
        // Exists but is no MIDI file, so that opening it can be told apart from opening a missing
        // one.
        dir.write("text.mid", Bytes{'h', 'e', 'l', 'l', 'o'});
    }
    TempDir dir;
};

struct Step {
    std::string command; // "+N" advances the virtual clock by N ms
    std::string reply;
};

// The steps form one session, each relying on the state left by those before it, so their order
// matters. A command that fails answers with an empty string just as a successful Play does, so
// failures show only in the Status that follows. Keywords and aliases are sent in varying case on
// purpose.
TEST_F(MciTest, AnswersEachCommandAsTheOldDevice) {
    VirtualRig rig(dir);
    MciDevice& mci = rig.engine->mci();
    // The clock steps straddle the end of the song: stopped at 200 of 500 ms, it has 300 ms left,
    // so it still plays after 299 ms more and has stopped after 301. The 1000 ms that pass while
    // it is stopped do not count.
    const Step script[] = {
        {"Status MIDI1 mode", ""},
        {"Open \"%GAME%\\midi\\half.mid\" alias MIDI1", ""},
        {"Status MIDI1 mode", "stopped"},
        {"Status MIDI1 length", "500"},
        {"open \"%GAME%\\midi\\long.mid\" ALIAS midi1", ""}, // taken: the open one stays
        {"Status MIDI1 length", "500"},
        {"Play MIDI1", ""},
        {"STATUS midi1 MODE", "playing"},
        {"+200", ""},
        {"Stop MIDI1", ""},
        {"Status MIDI1 mode", "stopped"},
        {"+1000", ""},
        {"Status MIDI1 mode", "stopped"},
        {"Play MIDI1", ""}, // from where it stopped: 300 ms remain
        {"+299", ""},
        {"Status MIDI1 mode", "playing"},
        {"+2", ""},
        {"Status MIDI1 mode", "stopped"},
        {"Play MIDI1", ""}, // at the end: nothing left to play
        {"Status MIDI1 mode", "stopped"},
        {"Play MIDI1 from 0 notify", ""},
        {"Status MIDI1 mode", "playing"},
        {"Close MIDI1", ""},
        {"Status MIDI1 mode", ""},
        {"Status MIDI1 length", ""},
        {"Play MIDI1", ""},
        {"Open \"%GAME%\\midi\\missing.mid\" alias MIDI1", ""},
        {"Status MIDI1 mode", ""},
        {"Open \"%GAME%\\midi\\text.mid\" alias MIDI1", ""},
        {"Status MIDI1 length", ""},
        {"Open \"%GAME%\\midi\\long.mid\" alias MIDI1", ""},
        {"Status MIDI1 length", "1500"},
        {"Open \"%GAME%\\midi\\half.mid\" alias Other", ""},
        {"Status Other length", "500"},
        {"Close all", ""},
        {"Status MIDI1 mode", ""},
        {"Status Other mode", ""},
    };
    for (const Step& s : script) {
        // Clock steps are not sent to the device, and their reply is not looked at.
        if (s.command[0] == '+') {
            rig.engine->advance(std::stoi(s.command.substr(1)));
            continue;
        }
        EXPECT_EQ(mci.send(s.command), s.reply) << s.command;
    }
}

class MciEnd : public MciTest, public ::testing::WithParamInterface<Bytes> {};

TEST_P(MciEnd, StopsWhenTheLastEventHasPlayedAndNotifiesOnce) {
    dir.write("song.mid", GetParam());
    VirtualRig rig(dir);
    MciDevice& mci = rig.engine->mci();
    std::vector<std::string> ends;
    mci.onTrackEnd = [&](const std::string& alias) { ends.push_back(alias); };
    mci.send("Open \"%GAME%\\midi\\song.mid\" alias MIDI1");
    const int length = std::stoi(mci.send("Status MIDI1 length"));
    mci.send("Play MIDI1 from 0 notify");
    // Stops 1 ms short of the reported length, then goes 1 ms past it, which leaves room for a
    // length that is not a whole number of milliseconds.
    rig.engine->advance(length - 1);
    EXPECT_EQ(mci.send("Status MIDI1 mode"), "playing");
    EXPECT_TRUE(ends.empty());
    rig.engine->advance(2);
    EXPECT_EQ(mci.send("Status MIDI1 mode"), "stopped");
    // Three more seconds show that the end is not told a second time.
    rig.engine->advance(3000);
    EXPECT_EQ(ends, std::vector<std::string>{"MIDI1"});
}

// The songs last 500, 500, 625 and about 713.5 ms. The last has a note that is never released and
// ends 137 ticks later at 96 ticks to the quarter, so its length comes from the end-of-track event
// alone.
INSTANTIATE_TEST_SUITE_P(MciSongs, MciEnd,
                         ::testing::Values(noteSong(480), noteSong(960, 480, 250'000),
                                           noteSong(100, 96, 600'000),
                                           midiFile(0, 96, {{{0, {0x90, 60, 100}}}}, 137)));

TEST_F(MciTest, ARestartFromTheEndNotificationLoopsTheSong) {
    VirtualRig rig(dir);
    MciDevice& mci = rig.engine->mci();
    int ends = 0;
    // The restart is sent from inside the callback, so the device must accept commands while it
    // reports an end.
    mci.onTrackEnd = [&](const std::string& alias) {
        ++ends;
        mci.send("Play " + alias + " from 0 notify");
    };
    mci.send("Open \"%GAME%\\midi\\half.mid\" alias MIDI1");
    mci.send("Play MIDI1 from 0 notify");
    // The song is 500 ms long, so a single advance of 2250 ms passes the ends at 500, 1000, 1500
    // and 2000 and stops 250 ms into the fifth round.
    rig.engine->advance(2250);
    EXPECT_EQ(ends, 4);
    EXPECT_EQ(mci.send("Status MIDI1 mode"), "playing");
}

TEST_F(MciTest, CloseAllAlsoClosesTheVideo) {
    VirtualRig rig(dir);
    VideoDevice& video = rig.engine->video();
    // The video is opened through its own device and has no alias, yet the command must reach it.
    ASSERT_TRUE(video.open(TEIEN_TEST_DATA "/media/colors.mpg"));
    video.play();
    rig.engine->mci().send("Close all");
    EXPECT_EQ(video.state(), VideoDevice::State::Closed);
}

} // namespace
