// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "MediaTestSupport.h"

#include <fluidsynth.h>

using namespace teien;
using namespace teien::testing;

namespace {

TEST(MidiSound, ASongSoundsWithTheDefaultSoundfont) {
    // Instruments other than the first have their samples read only when a song picks them.
    for (uint8_t program : {0, 48, 73}) {
        TempDir dir;
        dir.write("half.mid", noteSong(480, 480, 500'000, program));
        VirtualRig rig(dir);
        MciDevice& mci = rig.engine->mci();
        mci.send("Open \"%GAME%\\midi\\half.mid\" alias MIDI1");
        mci.send("Play MIDI1 from 0 notify");
        rig.engine->advance(600);
        EXPECT_TRUE(rig.warnings.empty());
        const int playing = rig.peak(50, 450);
        EXPECT_GT(playing, 500) << "program " << int(program);
        mci.send("Close MIDI1");
        rig.engine->advance(100);
        // Only the reverb's tail may outlast the close; the piano's is faint.
        if (program == 0) {
            EXPECT_LT(rig.peak(620, 700), playing / 10) << playing;
        }
    }
}

TEST(MidiSound, WithoutSoundfontSongsKeepTimeInSilence) {
    TempDir dir;
    dir.write("half.mid", noteSong(480));
    VirtualRig rig(dir, dir.path() / "none.sf2");
    MciDevice& mci = rig.engine->mci();
    int ends = 0;
    mci.onTrackEnd = [&](const std::string&) { ++ends; };
    mci.send("Open \"%GAME%\\midi\\half.mid\" alias MIDI1");
    mci.send("Close MIDI1");
    mci.send("Open \"%GAME%\\midi\\half.mid\" alias MIDI1");
    EXPECT_EQ(mci.send("Status MIDI1 length"), "500");
    mci.send("Play MIDI1");
    rig.engine->advance(499);
    EXPECT_EQ(mci.send("Status MIDI1 mode"), "playing");
    rig.engine->advance(2);
    EXPECT_EQ(mci.send("Status MIDI1 mode"), "stopped");
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(rig.peak(0, 501), 0);
    EXPECT_EQ(rig.warnings.size(), 1u);
}

// FluidSynth's reason for refusing a soundfont is told in our one warning, not on its own.
TEST(MidiSound, ABrokenSoundfontIsToldInOneWarning) {
    TempDir dir;
    dir.write("half.mid", noteSong(480));
    const auto font = dir.write("broken.sf2", Bytes(4096, 'x'));
    VirtualRig rig(dir, font);
    rig.engine->mci().send("Open \"%GAME%\\midi\\half.mid\" alias MIDI1");
    EXPECT_EQ(rig.warnings,
              std::vector<std::string>{"no soundfont could be loaded (" + font.string() +
                                       ": Not a RIFF file): music is silent"});
}

// FluidSynth's errors reach the player through our warnings, its chatter not at all.
TEST(MidiSound, FluidSynthSpeaksOnlyOfErrorsAndThroughUs) {
    TempDir dir;
    dir.write("half.mid", noteSong(480));
    VirtualRig rig(dir);
    rig.engine->mci().send("Open \"%GAME%\\midi\\half.mid\" alias MIDI1");
    ASSERT_TRUE(rig.warnings.empty());
    fluid_log(FLUID_WARN, "chatter");
    fluid_log(FLUID_INFO, "chatter");
    fluid_log(FLUID_ERR, "trouble");
    EXPECT_EQ(rig.warnings, std::vector<std::string>{"fluidsynth: trouble"});
}

} // namespace
