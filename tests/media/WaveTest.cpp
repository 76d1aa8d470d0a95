// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "MediaTestSupport.h"

using namespace teien;
using namespace teien::testing;

namespace {

// Checks the engine's wave channel by playing generated and stored sounds on a virtual clock and
// measuring the samples that come out. A test writes its file into a TempDir, builds a rig, calls
// play() and then advance(), which runs the clock on by so many milliseconds. peak() then looks at
// a window counted in milliseconds from the rig's start. EndRig also notes when the channel
// reports an end, so tests can tell a finished sound from one stopped, looped or replaced.
struct Format {
    int rate, channels, bits;
};

class WaveFormats : public ::testing::TestWithParam<Format> {};

// The tone lasts 0.2 s, so 0 to 150 ms lies inside it and 250 to 500 ms after it. The 50 ms left
// out on each side give the end some slack at rates that differ from the output's.
TEST_P(WaveFormats, PlaysOnceThenFallsSilent) {
    const Format f = GetParam();
    TempDir dir;
    const auto file = dir.write(
        "s.wav", waveFile(f.rate, f.channels, f.bits, square(f.rate, f.channels, f.bits, 0.2)));
    VirtualRig rig(dir);
    rig.engine->wave().play(file, false);
    rig.engine->advance(500);
    EXPECT_GT(rig.peak(0, 150), 10000);
    EXPECT_EQ(rig.peak(250, 500), 0);
}

INSTANTIATE_TEST_SUITE_P(WaveCases, WaveFormats,
                         ::testing::Values(Format{11025, 1, 8}, Format{22050, 2, 16},
                                           Format{44100, 1, 16}, Format{8000, 2, 8},
                                           Format{48000, 2, 16}));

TEST(Wave, LoopsUntilStopped) {
    TempDir dir;
    const auto file = dir.write("s.wav", waveFile(22050, 1, 16, square(22050, 1, 16, 0.1)));
    VirtualRig rig(dir);
    rig.engine->wave().play(file, true);
    rig.engine->advance(1000);
    // One pass lasts 100 ms, so sound after 900 ms can only come from a tenth pass.
    EXPECT_GT(rig.peak(900, 1000), 10000);
    rig.engine->wave().stop();
    rig.engine->advance(200);
    EXPECT_EQ(rig.peak(1000, 1200), 0);
    rig.engine->wave().stop(); // nothing playing: no effect
    rig.engine->advance(10);
}

TEST(Wave, ANewSoundReplacesTheOld) {
    TempDir dir;
    // Steady levels of opposite sign show which file a sample came from, and at one second long
    // neither file runs out during the test.
    const auto high = dir.write("high.wav", waveFile(44100, 1, 16, std::vector<int>(44100, 8000)));
    const auto low = dir.write("low.wav", waveFile(44100, 1, 16, std::vector<int>(44100, -8000)));
    VirtualRig rig(dir);
    rig.engine->wave().play(high, true);
    rig.engine->advance(100);
    rig.engine->wave().play(low, false);
    rig.engine->advance(100);
    // Mixed together they would cancel out; replaced, only the second one is heard.
    const size_t from = 100 * 441 / 10 * 2;
    // 100 ms at 44100 Hz is 4410 frames, or 8820 samples with two channels interleaved, so two
    // advances give 17640. Asserted first, as the indexes below depend on it.
    ASSERT_EQ(rig.sound.size(), from * 2);
    EXPECT_EQ(rig.sound[from - 1], 8000);
    for (size_t i = from; i < rig.sound.size(); ++i)
        ASSERT_EQ(rig.sound[i], -8000) << i;
}

// Records each end of the wave channel with the virtual time it was told at.
struct EndRig : VirtualRig {
    explicit EndRig(const TempDir& dir) : VirtualRig(dir) {
        // The callback keeps this object's address, so the rig must stay where it was built.
        engine->wave().onEnd = [this] { ends.push_back(engine->elapsedMs()); };
    }
    std::vector<int64_t> ends;
};

TEST(Wave, TellsItsEndOnceOnItsLastSample) {
    TempDir dir;
    const auto file = dir.write("s.wav", waveFile(44100, 1, 16, square(44100, 1, 16, 0.3)));
    EndRig rig(dir);
    WaveDevice& wave = rig.engine->wave();
    EXPECT_FALSE(wave.playing());
    wave.play(file, false);
    EXPECT_TRUE(wave.playing());
    rig.engine->advance(299);
    EXPECT_TRUE(wave.playing());
    EXPECT_TRUE(rig.ends.empty());
    rig.engine->advance(701); // one call: the end must still fall on its own sample
    // The braces make a list of one element, 300, so this checks both the time and that the end
    // was told just once. An end told when advance() returns would read 1000.
    EXPECT_EQ(rig.ends, std::vector<int64_t>{300});
    EXPECT_FALSE(wave.playing());
    EXPECT_GT(rig.peak(290, 300), 10000);
    EXPECT_EQ(rig.peak(300, 1000), 0);
}

TEST(Wave, NoEndForALoopAStopOrAReplacedSound) {
    TempDir dir;
    const auto file = dir.write("s.wav", waveFile(44100, 1, 16, square(44100, 1, 16, 0.1)));
    EndRig rig(dir);
    WaveDevice& wave = rig.engine->wave();
    wave.play(file, true);
    rig.engine->advance(1000);
    EXPECT_TRUE(wave.playing());
    wave.stop();
    EXPECT_FALSE(wave.playing());
    wave.play(file, false);
    rig.engine->advance(50);
    wave.stop();
    rig.engine->advance(500);
    wave.play(file, false);
    rig.engine->advance(50);
    wave.play(file, false); // replaces the first: only the second one ends
    rig.engine->advance(500);
    // The clock also runs through silence. The last play() starts at 1600 and its 100 ms end at
    // 1700; the sound it replaced would have ended at 1650.
    EXPECT_EQ(rig.ends, std::vector<int64_t>{1000 + 50 + 500 + 50 + 100});
}

TEST(Wave, WhatCannotBePlayedGivesTheChime) {
    TempDir dir;
    const std::filesystem::path files[] = {
        {},
        dir.path() / "missing.wav",
        dir.write("empty.wav", {}),
        dir.write("text.wav", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e'}),
        dir.write("silent.wav", waveFile(22050, 1, 16, {}))};
    for (const auto& file : files) {
        // A new rig for each file starts the clock at zero, so the same 620 holds for all of them.
        EndRig rig(dir);
        rig.engine->wave().play(file, true);
        rig.engine->advance(1500);
        EXPECT_GT(rig.peak(0, 300), 2000) << file;
        // Played with loop set, a repeated 620 ms chime would run from 620 to 1240 and be heard in
        // this window.
        EXPECT_EQ(rig.peak(1000, 1500), 0) << file;
        EXPECT_EQ(rig.ends, std::vector<int64_t>{620}) << file; // the chime never loops
    }
}

} // namespace

namespace {

class WaveCompressed : public ::testing::TestWithParam<const char*> {};

TEST_P(WaveCompressed, PlaysOnceThenFallsSilent) {
    TempDir dir;
    VirtualRig rig(dir);
    rig.engine->wave().play(std::string(TEIEN_TEST_DATA "/media/") + GetParam(), false);
    rig.engine->advance(800);
    EXPECT_GT(rig.peak(20, 180), 20000);
    EXPECT_EQ(rig.peak(350, 800), 0); // the chime would still sound
}

INSTANTIATE_TEST_SUITE_P(WaveAdpcm, WaveCompressed,
                         ::testing::Values("tone-adpcm_ima_wav.wav", "tone-adpcm_ms.wav"));

} // namespace
