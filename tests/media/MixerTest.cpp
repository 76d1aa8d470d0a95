// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "MediaTestSupport.h"

using namespace teien;
using namespace teien::testing;

namespace {

const char* const kColors = TEIEN_TEST_DATA "/media/colors.mpg";

enum Sources : unsigned { kMusic = 1, kWave = 2, kVideo = 4, kAll = 7 };

// The mixed sound of a second of the chosen sources at the given gains, and when each
// thing happened on the virtual clock.
struct Heard {
    std::vector<int16_t> sound;
    std::vector<std::string> events;
};

Heard hear(const TempDir& dir, const Gains& gains, unsigned sources = kAll,
           bool renderAudio = true) {
    VirtualRig rig(dir, {}, renderAudio);
    MediaEngine& e = *rig.engine;
    e.setGains(gains);
    EXPECT_EQ(e.gains(), gains);
    Heard h;
    auto stamp = [&](const std::string& what) {
        h.events.push_back(what + " " + std::to_string(e.elapsedMs()));
    };
    e.wave().onEnd = [&] { stamp("wave end"); };
    e.mci().onTrackEnd = [&](const std::string& alias) { stamp(alias + " end"); };
    int frames = 0;
    e.video().onFrame = [&](const QImage&) {
        if (++frames == 25) stamp("last frame");
    };
    if (sources & kMusic) {
        e.mci().send("Open \"%GAME%\\midi\\half.mid\" alias MIDI1");
        e.mci().send("Play MIDI1 from 0 notify");
    }
    if (sources & kWave) e.wave().play(dir.path() / "s.wav", false);
    if (sources & kVideo) {
        EXPECT_TRUE(e.video().open(kColors));
        e.video().play();
    }
    e.advance(1100);
    EXPECT_TRUE(rig.warnings.empty());
    h.sound = std::move(rig.sound);
    return h;
}

struct MixerFiles : TempDir {
    MixerFiles() {
        write("half.mid", noteSong(480)); // ends at 500 ms
        // 13,230 frames at the mixer's own rate: 300 ms, with no resampling to blur the end.
        write("s.wav", waveFile(44100, 1, 16, square(44100, 1, 16, 0.3)));
    }
};

TEST(Mixer, GainsScaleEachSource) {
    MixerFiles dir;
    const Gains full;
    const Heard music = hear(dir, full, kMusic), wave = hear(dir, full, kWave),
                video = hear(dir, full, kVideo);
    auto peak = [](const Heard& h) {
        int best = 0;
        for (int16_t s : h.sound)
            best = std::max(best, std::abs(int(s)));
        return best;
    };
    ASSERT_GT(peak(music), 500);
    ASSERT_GT(peak(wave), 10000);
    ASSERT_GT(peak(video), 3000);

    const Gains cases[] = {{1, 1, 1}, {0, 1, 1},    {0.5f, 1, 1}, {1, 0, 1},         {1, 0.5f, 1},
                           {1, 1, 0}, {1, 1, 0.5f}, {0, 0, 0},    {0.5f, 0.5f, 0.5f}};
    for (const Gains& g : cases) {
        const Heard mixed = hear(dir, g);
        ASSERT_EQ(mixed.sound.size(), music.sound.size());
        for (size_t i = 0; i < mixed.sound.size(); ++i) {
            const float want =
                g.music * music.sound[i] + g.wave * wave.sound[i] + g.video * video.sound[i];
            // Each capture was rounded to whole samples once.
            ASSERT_NEAR(mixed.sound[i], want, 2.0f)
                << "gains " << g.music << "/" << g.wave << "/" << g.video << " at " << i;
        }
    }
}

// Skipping silences the wave channel; nothing the game can observe may move with it.
TEST(Mixer, SilenceKeepsEveryTime) {
    MixerFiles dir;
    const std::vector<std::string> times = {"wave end 300", "MIDI1 end 500", "last frame 960"};
    EXPECT_EQ(hear(dir, Gains{}).events, times);
    EXPECT_EQ(hear(dir, Gains{0, 0, 0}).events, times);
    EXPECT_EQ(hear(dir, Gains{}, kAll, false).events, times);
}

TEST(Mixer, GainsStayBetweenNothingAndFull) {
    MixerFiles dir;
    VirtualRig rig(dir);
    rig.engine->setGains({-1, 2, std::numeric_limits<float>::quiet_NaN()});
    EXPECT_EQ(rig.engine->gains(), (Gains{0, 1, 0}));
}

} // namespace
