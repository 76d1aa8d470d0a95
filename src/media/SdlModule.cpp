// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/SdlModule.h"

#include "platform/Module.h"

namespace teien::media {

// Looks up functions of the SDL module by name and calls them through typed pointers, turning a
// failed lookup into a null device or a false result.
void* sdlModuleSymbol(const char* symbol, std::string& failure) {
    return moduleSymbol(TEIEN_SDL_MODULE, symbol, failure);
}

std::unique_ptr<AudioOutput> openAudioOutput(int rate, int frames, AudioPull pull,
                                             std::string& failure) {
    std::unique_ptr<AudioOutput> out;
    const auto open =
        reinterpret_cast<TeienOpenAudio>(sdlModuleSymbol("teien_open_audio", failure));
    if (!open) {
        // The loader's own reason stays behind the prefix.
        failure = "the SDL module could not be loaded: " + failure;
        return out;
    }
    open(rate, frames, pull, out, failure);
    return out;
}

bool decodeWave(const std::string& bytes, int rate, std::vector<float>& out) {
    std::string failure;
    const auto decode =
        reinterpret_cast<TeienDecodeWave>(sdlModuleSymbol("teien_decode_wave", failure));
    // A module that does not load counts as a wave that cannot be decoded; the loader's reason is
    // dropped here.
    return decode && decode(bytes, rate, out);
}

} // namespace teien::media
