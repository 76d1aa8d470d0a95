// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/SongRender.h"

#include "media/Common.h"
#include "media/Synth.h"

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace teien::media {

namespace {

// The live mixer's block: a pass's tail is cut on the same frames as a live pass's.
constexpr int kChunk = 1024;
// Voices still fading and reverb tails ring on this long after the last voice has ended.
constexpr int64_t kTailFrames = 3 * kRate;
// A note the song never releases would ring for ever: the kept pass's tail ends here.
constexpr int64_t kLongestTail = 30 * kRate;

} // namespace

SongRender::SongRender(MusicCache& cache, std::string key, std::unique_ptr<SongRecording> recording,
                       Song song, std::filesystem::path soundfont)
    : cache_(cache), key_(std::move(key)), song_(std::move(song)), soundfont_(std::move(soundfont)),
      recording_(std::move(recording)), reader_(recording_->reader()) {}

SongRender::~SongRender() {
    cancel_ = true;
    if (thread_.joinable()) thread_.join();
}

void SongRender::start() {
    if (!thread_.joinable() && !ended()) thread_ = std::thread([this] { run(); });
}

bool SongRender::waitFor(int64_t frames) {
    std::unique_lock lock(mutex_);
    progress_.wait(lock, [&] { return ready() >= frames || ended(); });
    return ready() >= frames;
}

bool SongRender::mixAt(int64_t pos, float* out, int frames, float gain) {
    if (ready() < pos + frames) return false;
    if (out) {
        reader_->grow(ready());
        reader_->mixAt(pos, out, frames, gain);
    }
    return true;
}

void SongRender::advance(int64_t frames) {
    {
        std::lock_guard lock(mutex_);
        ready_.store(frames, std::memory_order_release);
    }
    progress_.notify_all();
}

void SongRender::run() {
#ifdef __linux__
    // Only this thread: the player's own threads keep their place.
    ::setpriority(PRIO_PROCESS, ::gettid(), 10);
#endif
    if (reader_) render(*recording_);
    recording_.reset(); // an unfinished pass is removed
    {
        std::lock_guard lock(mutex_);
        ended_.store(true, std::memory_order_release);
    }
    progress_.notify_all();
    if (kept()) cache_.trim();
    if (whenEnded_) whenEnded_();
#ifdef __GLIBC__
    // The synthesizer's samples were allocated on this thread, in an arena of its own that
    // glibc keeps after they are freed; handed back, the synthesizer is gone from memory too.
    ::malloc_trim(0);
#endif
}

void SongRender::render(SongRecording& recording) {
    // The synthesizer's own complaints are heard from the one that plays live.
    LoadedSynth loaded = loadSynth({soundfont_}, [](const std::string&) {});
    if (!loaded.synth) return;
    Synth& synth = *loaded.synth;
    std::vector<float> block(size_t(kChunk) * 2);
    const auto& events = song_.song->events;
    size_t next = 0;
    int64_t pos = 0;
    auto write = [&](int frames) {
        synth.write(block.data(), frames);
        if (!recording.append(block.data(), frames)) return false;
        pos += frames;
        advance(recording.frames());
        // A whole song is kept even when dropped in its tail, which takes moments to render.
        return !cancel_ || pos > song_.endFrame;
    };
    for (;;) {
        while (next < events.size() && song_.eventFrames[next] <= pos)
            synth.play(events[next++]);
        if (pos >= song_.endFrame) break;
        int64_t step = std::min<int64_t>(kChunk, song_.endFrame - pos);
        if (next < events.size()) step = std::min(step, song_.eventFrames[next] - pos);
        if (!write(int(step))) return;
    }
    for (int64_t quiet = 0; quiet < kTailFrames && pos < song_.endFrame + kLongestTail;) {
        quiet = synth.activeVoices() > 0 ? 0 : quiet + kChunk;
        if (!write(kChunk)) return;
    }
    if (!recording.finish()) return;
    cache_.trust(key_);
    kept_.store(true, std::memory_order_release);
}

} // namespace teien::media
