// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/Synth.h"
#include "platform/Module.h"

#include <fluidsynth.h> // the version only: nothing of it is called here

namespace teien::media {

LoadedSynth loadSynth(const std::vector<std::filesystem::path>& soundfonts, SynthErrors errors) {
    LoadedSynth out;
    std::string failure;
    std::shared_ptr<Module> module = loadModule(TEIEN_SYNTH_MODULE, failure);
    const auto load =
        module ? reinterpret_cast<TeienLoadSynth>(module->symbol("teien_load_synth")) : nullptr;
    if (!load) {
        out.failure = "the synthesizer module could not be loaded: " +
                      (module ? std::string("no teien_load_synth") : failure);
        return out;
    }
    load(soundfonts, errors, out);
    if (out.synth) out.module = std::move(module);
    return out;
}

const std::string& SynthSettingsKey() {
    // Every setting the module makes, and the version that renders with them.
    static const std::string key =
        "fluidsynth " FLUIDSYNTH_VERSION " rate=44100 gain=0.8 chorus=0 polyphony=64";
    return key;
}

} // namespace teien::media
