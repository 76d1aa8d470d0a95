// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The synthesizer songs sound through. FluidSynth and the many libraries it brings live in a
// module of their own, loaded at the first song that must be synthesized and unloaded with
// the last synthesizer: a run whose music all comes from kept renderings never maps them.
#include "media/MidiFile.h"
#include "platform/Module.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace teien::media {

class Synth {
  public:
    virtual ~Synth() = default;
    virtual void play(const MidiEvent& event) = 0;
    // As after power-on: no voice sounds, every channel's controllers are at rest.
    virtual void reset() = 0;
    virtual void allSoundsOff() = 0;
    virtual int activeVoices() = 0;
    // Renders frames of interleaved stereo into out, replacing what was there.
    virtual void write(float* out, int frames) = 0;
};

struct LoadedSynth {
    std::shared_ptr<Module> module;  // outlives the synthesizer it made
    std::unique_ptr<Synth> synth;    // null: none could be made
    std::filesystem::path soundfont; // the one loaded
    std::string failure;             // why not, in the words of a warning's parentheses
};

using SynthErrors = std::function<void(const std::string&)>;

// A synthesizer with the first of soundfonts that loads. errors hears FluidSynth's own
// errors for as long as the synthesizer lives; its warnings and notes are dropped.
LoadedSynth loadSynth(const std::vector<std::filesystem::path>& soundfonts, SynthErrors errors);

// The synthesizer's settings and version in words: part of a kept rendering's key.
const std::string& SynthSettingsKey();

} // namespace teien::media

// What the synthesizer module exports as "teien_load_synth".
using TeienLoadSynth = void (*)(const std::vector<std::filesystem::path>& soundfonts,
                                const teien::media::SynthErrors& errors,
                                teien::media::LoadedSynth& out);
