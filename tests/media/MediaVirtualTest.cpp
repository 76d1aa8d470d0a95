// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "MediaTestSupport.h"

using namespace teien;
using namespace teien::testing;

namespace {

// Scripted runs may skip making sound; everything that can be observed keeps its time.
TEST(MediaVirtual, WithoutSoundTheClockIsTheSame) {
    TempDir dir;
    dir.write("half.mid", noteSong(480));
    MediaOptions o;
    o.resolve = dir.resolver();
    o.renderAudio = false;
    // Counts every frame handed to the capture callback; with renderAudio off the final check
    // expects none, though both devices ran to their ends.
    size_t captured = 0;
    o.capture = [&](const int16_t*, size_t frames) { captured += frames; };
    auto engine = createMediaEngine(o);
    int frames = 0;
    std::vector<std::string> ends;
    engine->video().onFrame = [&](const QImage&) { ++frames; };
    engine->mci().onTrackEnd = [&](const std::string& alias) { ends.push_back(alias); };

    engine->mci().send("Open \"%GAME%\\midi\\half.mid\" alias MIDI1");
    engine->mci().send("Play MIDI1 from 0 notify");
    ASSERT_TRUE(engine->video().open(TEIEN_TEST_DATA "/media/colors.mpg"));
    engine->video().play();
    engine->advance(499);
    EXPECT_EQ(engine->mci().send("Status MIDI1 mode"), "playing");
    // One picture each 40 ms, the first at 0: 499 / 40 gives 12 more, so 13.
    EXPECT_EQ(frames, 13);
    // From 499 to 501 ms, across the song's end at 500 ms (480 ticks, one beat).
    engine->advance(2);
    EXPECT_EQ(engine->mci().send("Status MIDI1 mode"), "stopped");
    EXPECT_EQ(ends, std::vector<std::string>{"MIDI1"});
    // Reaches 999 ms: all 25 pictures are out, but the last one holds until 1000 ms, so the video
    // still counts as playing.
    engine->advance(498);
    EXPECT_EQ(engine->video().state(), VideoDevice::State::Playing);
    engine->advance(2);
    EXPECT_EQ(engine->video().state(), VideoDevice::State::Stopped);
    EXPECT_EQ(frames, 25);
    EXPECT_EQ(captured, 0u);
}

} // namespace
