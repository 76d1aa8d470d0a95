// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "../MediaTestSupport.h"

#include "media/Common.h"
#include "media/MidiFile.h"
#include "media/Synth.h"

#include <algorithm>
#include <fstream>

using namespace teien;
using namespace teien::media;
using namespace teien::testing;
namespace fs = std::filesystem;

namespace {

// A whole song and three seconds after it, rendered as the mixer renders it: a block never
// crosses an event.
std::vector<float> render(const MidiSong& song, const std::vector<MidiEvent>& before) {
    LoadedSynth loaded = loadSynth({"/usr/share/sounds/sf2/default-GM.sf2"}, {});
    EXPECT_TRUE(loaded.synth) << loaded.failure;
    if (!loaded.synth) return {};
    Synth& synth = *loaded.synth;
    for (const MidiEvent& e : before)
        synth.play(e);
    const int64_t end = framesAt(song.lengthUs) + 3 * kRate;
    std::vector<float> out, block(2 * 1024);
    size_t next = 0;
    for (int64_t pos = 0; pos < end;) {
        while (next < song.events.size() && framesAt(song.events[next].us) <= pos)
            synth.play(song.events[next++]);
        int64_t step = std::min<int64_t>(1024, end - pos);
        if (next < song.events.size()) step = std::min(step, framesAt(song.events[next].us) - pos);
        synth.write(block.data(), int(step));
        out.insert(out.end(), block.begin(), block.begin() + 2 * step);
        pos += step;
    }
    return out;
}

// Presets are picked at a channel's first program change or note, not all at the soundfont's
// load: what every channel had then (program 0, the drum kit on channel 9) is what sounds,
// to the sample.
TEST(FluidSynth, PresetsPickedAtFirstUseSoundAsThosePickedAtLoad) {
    const auto songs = songsToHear();
    // What loading a soundfont did on every channel.
    std::vector<MidiEvent> atLoad;
    for (uint8_t ch = 0; ch < 16; ++ch)
        atLoad.push_back({0, {uint8_t(0xC0 | ch), 0}, false});
    for (const auto& [name, bytes] : songs) {
        const std::optional<MidiSong> song = parseMidi(bytes);
        ASSERT_TRUE(song) << name;
        const std::vector<float> lazy = render(*song, {});
        const std::vector<float> eager = render(*song, atLoad);
        ASSERT_EQ(lazy.size(), eager.size()) << name;
        EXPECT_TRUE(lazy == eager) << name;
        EXPECT_GT(*std::max_element(lazy.begin(), lazy.end()), 0.05f) << name;
    }
}

} // namespace
