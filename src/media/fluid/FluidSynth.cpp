// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/fluid/FluidSynth.h"

#include "media/Common.h"
#include "media/Synth.h"

#include <dlfcn.h>
#include <fluidsynth.h>

#include <algorithm>
#include <mutex>

namespace teien::media {

namespace {

// FluidSynth logs through one process-wide table: the newest listener alive hears its
// errors, so a load can hold the reasons of its own failure.
std::mutex logMutex;
std::vector<const SynthErrors*> listeners; // guarded by logMutex

class Listening {
  public:
    explicit Listening(SynthErrors hear) : hear_(std::move(hear)) {
        std::lock_guard lock(logMutex);
        if (listeners.empty()) {
            for (int level : {FLUID_PANIC, FLUID_ERR})
                fluid_set_log_function(level, &Listening::log, nullptr);
            for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG})
                fluid_set_log_function(level, nullptr, nullptr);
        }
        listeners.push_back(&hear_);
    }
    ~Listening() {
        std::lock_guard lock(logMutex);
        listeners.erase(std::find(listeners.begin(), listeners.end(), &hear_));
    }
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;

  private:
    static void log(int, const char* message, void*) {
        std::lock_guard lock(logMutex);
        if (!listeners.empty() && *listeners.back()) (*listeners.back())(message);
    }
    const SynthErrors hear_;
};

class Fluid final : public Synth {
  public:
    Fluid(SynthErrors errors, fluid_settings_t* settings, fluid_synth_t* synth)
        : log_(std::move(errors)), settings_(settings), synth_(synth) {}
    ~Fluid() override {
        delete_fluid_synth(synth_);
        delete_fluid_settings(settings_);
    }

    void play(const MidiEvent& e) override {
        if (e.sysex) {
            fluid_synth_sysex(synth_, reinterpret_cast<const char*>(e.bytes.data()),
                              int(e.bytes.size()), nullptr, nullptr, nullptr, 0);
            return;
        }
        const int ch = e.bytes[0] & 0x0F;
        const int a = e.bytes[1];
        const int b = e.bytes.size() > 2 ? e.bytes[2] : 0;
        switch (e.bytes[0] & 0xF0) {
        case 0x80:
            fluid_synth_noteoff(synth_, ch, a);
            break;
        case 0x90:
            if (b == 0) {
                fluid_synth_noteoff(synth_, ch, a);
            } else {
                pickPreset(ch);
                fluid_synth_noteon(synth_, ch, a, b);
            }
            break;
        case 0xA0:
            fluid_synth_key_pressure(synth_, ch, a, b);
            break;
        case 0xB0:
            // A bank chosen now is for the next program change, not for the one pending.
            if (a == 0 || a == 32) pickPreset(ch);
            fluid_synth_cc(synth_, ch, a, b);
            break;
        case 0xC0:
            program_[ch] = a;
            fluid_synth_program_change(synth_, ch, a);
            break;
        case 0xD0:
            fluid_synth_channel_pressure(synth_, ch, a);
            break;
        case 0xE0:
            fluid_synth_pitch_bend(synth_, ch, a | (b << 7));
            break;
        }
    }
    void reset() override {
        // A reset picks program 0 on every channel, reading their samples in; they are let go
        // again until a channel sounds.
        fluid_synth_system_reset(synth_);
        for (int ch = 0; ch < kChannels; ++ch) {
            fluid_synth_unset_program(synth_, ch);
            program_[ch] = 0;
        }
    }
    void allSoundsOff() override { fluid_synth_all_sounds_off(synth_, -1); }
    int activeVoices() override { return fluid_synth_get_active_voice_count(synth_); }
    void write(float* out, int frames) override {
        fluid_synth_write_float(synth_, frames, out, 0, 2, out, 1, 2);
    }

  private:
    static constexpr int kChannels = 16;

    // A channel's preset is picked when it first sounds, as the program it was given then: the
    // samples of instruments no channel plays (the piano and the drum kit a soundfont's load
    // would put on every channel) are never read in.
    void pickPreset(int ch) {
        if (!fluid_synth_get_channel_preset(synth_, ch))
            fluid_synth_program_change(synth_, ch, program_[ch]);
    }

    Listening log_; // first in, last out: the synthesizer may log as it goes
    fluid_settings_t* settings_;
    fluid_synth_t* synth_;
    int program_[kChannels] = {};
};

} // namespace

fluid_settings_t* NewSynthSettings() {
    fluid_settings_t* settings = new_fluid_settings();
    if (!settings) return nullptr;
    fluid_settings_setnum(settings, "synth.sample-rate", kRate);
    fluid_settings_setnum(settings, "synth.gain", 0.8);
    fluid_settings_setint(settings, "synth.threadsafe-api", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    // 64 voices are more than a desktop wavetable synth of the time offered; each voice
    // FluidSynth allows for costs memory whether it sounds or not.
    fluid_settings_setint(settings, "synth.polyphony", 64);
    // Only the samples of instruments a song uses are read into memory.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    return settings;
}

} // namespace teien::media

extern "C" __attribute__((visibility("default"))) void
teien_load_synth(const std::vector<std::filesystem::path>& soundfonts,
                 const teien::media::SynthErrors& errors, teien::media::LoadedSynth& out) {
    using namespace teien::media;
    // libinstpatch registers its types with GObject, which is never unloaded: loaded again
    // after this module and FluidSynth were let go, it would register them twice and fail.
    // It stays for the life of the program; everything else goes with the module.
    static const bool pinned =
        ::dlopen("libinstpatch-1.0.so.2", RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
    (void)pinned;
    // FluidSynth's reasons for refusing a soundfont go into the one warning.
    std::string why;
    Listening hold([&why](const std::string& message) {
        if (why.empty()) why = message;
    });
    fluid_settings_t* settings = NewSynthSettings();
    fluid_synth_t* synth = settings ? new_fluid_synth(settings) : nullptr;
    std::string tried;
    for (const auto& c : soundfonts) {
        tried += (tried.empty() ? "" : ", ") + c.string();
        std::error_code ec;
        why.clear();
        if (synth && std::filesystem::is_regular_file(c, ec) &&
            fluid_synth_sfload(synth, c.c_str(), 0) != FLUID_FAILED) {
            out.synth = std::make_unique<Fluid>(errors, settings, synth);
            out.soundfont = c;
            return;
        }
        if (!why.empty()) tried += ": " + why;
    }
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
    out.failure = tried;
}
