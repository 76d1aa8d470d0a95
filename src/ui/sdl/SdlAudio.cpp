// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL module's sound: the device the mixer plays through, and wave files.
#include "media/SdlModule.h"

#include <SDL.h>

namespace {

using teien::media::AudioOutput;
using teien::media::AudioPull;

// Plays sound through SDL and decodes wave files to floats. Once open() has started the device,
// SDL calls callback() from its own audio thread, and that asks the pull function for each block.
// The wave decoder stands apart: it shares no state with the output object and opens no device.
class SdlOutput final : public AudioOutput {
  public:
    explicit SdlOutput(AudioPull pull) : pull_(std::move(pull)) {}
    ~SdlOutput() override {
        // Closing first ends the callbacks while pull_ still lives; each step is undone only if
        // open() got that far.
        if (device_) SDL_CloseAudioDevice(device_);
        if (initialized_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool open(int rate, int frames, std::string& failure) {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
            return false;
        }
        initialized_ = true;
        SDL_AudioSpec want{}, have{};
        want.freq = rate;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = Uint16(frames);
        want.callback = &SdlOutput::callback;
        want.userdata = this;
        // With no changes allowed (the last 0), SDL converts for the device itself, so the
        // callback gets 16-bit stereo at the rate asked.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!device_) {
            failure = SDL_GetError();
            return false;
        }
        // A newly opened device is paused; this starts the callbacks.
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

  private:
    static void callback(void* self, Uint8* stream, int bytes) {
        // A frame is two 16-bit samples, 4 bytes: a block of 4096 bytes asks for 1024 frames.
        static_cast<SdlOutput*>(self)->pull_(reinterpret_cast<int16_t*>(stream), bytes / 4);
    }

    AudioPull pull_;
    SDL_AudioDeviceID device_ = 0;
    bool initialized_ = false;
};

} // namespace

extern "C" __attribute__((visibility("default"))) void
teien_open_audio(int rate, int frames, const AudioPull& pull, std::unique_ptr<AudioOutput>& out,
                 std::string& failure) {
    auto output = std::make_unique<SdlOutput>(pull);
    // On failure out stays untouched and the destructor undoes what open() had started. Moving the
    // pointer leaves the object in place, so the address given to SDL holds.
    if (output->open(rate, frames, failure)) out = std::move(output);
}

extern "C" __attribute__((visibility("default"))) bool
teien_decode_wave(const std::string& bytes, int rate, std::vector<float>& out) {
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    // The 1 has SDL close rw whether loading works or not.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &wavFormat, &buffer, &length)) return false;
    SDL_AudioStream* stream = SDL_NewAudioStream(wavFormat.format, wavFormat.channels,
                                                 wavFormat.freq, AUDIO_F32SYS, 2, rate);
    if (stream && SDL_AudioStreamPut(stream, buffer, int(length)) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
        out.resize(size_t(SDL_AudioStreamAvailable(stream)) / sizeof(float));
        const int got = SDL_AudioStreamGet(stream, out.data(), int(out.size() * sizeof(float)));
        // Whole stereo pairs only: 28 bytes are 7 floats, cut to 6. An error (-1) leaves none.
        out.resize(got > 0 ? size_t(got) / sizeof(float) & ~size_t(1) : 0);
    } else {
        out.clear();
    }
    if (stream) SDL_FreeAudioStream(stream);
    SDL_FreeWAV(buffer);
    return !out.empty();
}
