// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds the media engine: one mixer fed by the wave channel, the MIDI synthesizer and the
// video's sound, driven by the audio device or by a virtual clock.
#include "platform/MediaDevices.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace teien {

struct MediaOptions {
    bool realTime = false; // false: pulled only by advance(ms) (scripted runs, tests)
    // Real time: the sound device is opened by startBackgroundWork(), once the window has
    // shown its first picture; nothing is heard before it anyway.
    bool outputAfterFirstPicture = false;
    std::filesystem::path soundfont; // empty: TEIEN_SOUNDFONT, then the distribution's GM fonts
    PathResolver resolve;            // game path -> file; empty result means not found
    std::function<void(const std::string&)> warn; // one-line warnings (default: stderr)
    // Receives every mixed block (interleaved stereo, 44100 Hz) on the thread that mixes, with
    // the mixer locked: it must not call back into the engine.
    std::function<void(const int16_t* samples, size_t frames)> capture;
    // Virtual runs only: false skips synthesis and decoding of sound (timing is unchanged),
    // which keeps long scripted runs fast.
    bool renderAudio = true;
    // Where songs synthesized once are kept for later passes and runs; empty keeps none.
    std::filesystem::path musicCache;
    uint64_t musicCacheLimit = 1ull << 30; // bytes; 0 keeps none (as MusicCache::kDefaultLimit)
};

constexpr int kMediaSampleRate = 44100;

std::unique_ptr<MediaEngine> createMediaEngine(const MediaOptions& options);

} // namespace teien
