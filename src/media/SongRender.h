// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A song rendered into the music cache ahead of its playing, on a thread of its own at low
// priority and as fast as the synthesizer goes: the pass a fresh synthesizer makes from the
// song's start, with the tail that rings on after its end, exactly as a live pass would be
// kept. The mixer plays what is written so far from the file, behind the writer. Dropped
// before it ends, the render leaves nothing in the cache.
#include "media/MidiFile.h"
#include "media/MusicCache.h"

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace teien::media {

class SongRender {
  public:
    struct Song {
        std::shared_ptr<const MidiSong> song;
        std::vector<int64_t> eventFrames; // of each event, as the player plays it
        int64_t endFrame = 0;
    };

    // Renders song with soundfont, the one key names, into recording, a new file of cache;
    // held until start().
    SongRender(MusicCache& cache, std::string key, std::unique_ptr<SongRecording> recording,
               Song song, std::filesystem::path soundfont);
    ~SongRender();
    SongRender(const SongRender&) = delete;
    SongRender& operator=(const SongRender&) = delete;

    // Called on the render's thread once it has ended, kept or not.
    void whenEnded(std::function<void()> ended) { whenEnded_ = std::move(ended); }
    void start();
    // Frames written so far, all of them readable.
    int64_t ready() const { return ready_.load(std::memory_order_acquire); }
    // The render has stopped: whole and kept, or failed (then nothing more comes).
    bool ended() const { return ended_.load(std::memory_order_acquire); }
    bool kept() const { return kept_.load(std::memory_order_acquire); }
    // Waits until frames are ready or the render has ended; true if they are ready.
    bool waitFor(int64_t frames);
    // Adds frames from pos, scaled by gain, into out if all of them are written; the mixer's
    // thread only.
    bool mixAt(int64_t pos, float* out, int frames, float gain);

  private:
    void run();
    void render(SongRecording& recording);
    void advance(int64_t frames);

    MusicCache& cache_;
    const std::string key_;
    const Song song_;
    const std::filesystem::path soundfont_;
    std::unique_ptr<SongRecording> recording_; // the render thread's
    std::unique_ptr<CachedSong> reader_;       // the mixer's
    std::atomic<int64_t> ready_{0};
    std::atomic<bool> ended_{false}, kept_{false}, cancel_{false};
    std::mutex mutex_;
    std::condition_variable progress_;
    std::function<void()> whenEnded_;
    std::thread thread_;
};

} // namespace teien::media
