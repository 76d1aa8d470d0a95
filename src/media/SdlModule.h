// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program takes from SDL: the sound device, wave files read and converted, and game
// controllers. SDL and the many libraries it brings live in a module of their own, loaded
// once the window has shown its first picture, or at the first wave before that.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace teien::media {

// An open sound device, pulling as long as it lives.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
};

// Fills frames of interleaved stereo 16-bit samples; runs on the device's own thread.
using AudioPull = std::function<void(int16_t* out, int frames)>;

// The system's default device at rate, stereo, pulled in blocks of frames; null with SDL's
// reason in failure.
std::unique_ptr<AudioOutput> openAudioOutput(int rate, int frames, AudioPull pull,
                                             std::string& failure);

// A wave file's bytes as interleaved stereo floats at rate; false if SDL cannot read them.
bool decodeWave(const std::string& bytes, int rate, std::vector<float>& out);

// The module itself, for what else it holds (the gamepads); null with the loader's reasons.
void* sdlModuleSymbol(const char* symbol, std::string& failure);

} // namespace teien::media

// What the SDL module exports.
extern "C" {
using TeienOpenAudio = void (*)(int rate, int frames, const teien::media::AudioPull& pull,
                                std::unique_ptr<teien::media::AudioOutput>& out,
                                std::string& failure);
using TeienDecodeWave = bool (*)(const std::string& bytes, int rate, std::vector<float>& out);
}
