// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of music: one second of the title theme through the whole mixer, and through
// FluidSynth alone with the same settings. Divided by 1000 ms, the times are the share of a
// core that playing music takes.
#include <benchmark/benchmark.h>

#include "media/Engine.h"
#include "media/fluid/FluidSynth.h"

#include <fluidsynth.h>

#include <filesystem>
#include <vector>

namespace teien::bench {

namespace {
const std::filesystem::path kTheme = TEIEN_DEMO_DIR "/midi/ソウマのテーマ.mid";

void MixerSecondOfMusic(benchmark::State& state) {
    MediaOptions options;
    options.resolve = [](const std::string&) { return kTheme; };
    options.warn = [](const std::string&) {};
    auto engine = createMediaEngine(options);
    MciDevice& mci = engine->mci();
    mci.send("Open \"theme\" alias MIDI1");
    mci.onTrackEnd = [&](const std::string&) { mci.send("Play MIDI1 from 0 notify"); };
    mci.send("Play MIDI1 from 0 notify");
    for (auto _ : state)
        engine->advance(1000);
}
BENCHMARK(MixerSecondOfMusic)->Unit(benchmark::kMillisecond);

void SynthSecondOfMusic(benchmark::State& state) {
    fluid_settings_t* settings = media::NewSynthSettings();
    fluid_synth_t* synth = new_fluid_synth(settings);
    fluid_synth_sfload(synth, "/usr/share/sounds/sf2/default-GM.sf2", 1);
    fluid_player_t* player = new_fluid_player(synth);
    fluid_player_add(player, kTheme.c_str());
    fluid_player_set_loop(player, -1);
    fluid_player_play(player);
    std::vector<float> block(2 * 1024);
    for (auto _ : state)
        for (int done = 0; done < kMediaSampleRate; done += 1024)
            fluid_synth_write_float(synth, 1024, block.data(), 0, 2, block.data(), 1, 2);
    delete_fluid_player(player);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
}
BENCHMARK(SynthSecondOfMusic)->Unit(benchmark::kMillisecond);
} // namespace

} // namespace teien::bench
