// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/Engine.h"

#include "media/Common.h"
#include "media/LibraryLogs.h"
#include "media/Mci.h"
#include "media/SdlModule.h"
#include "media/Video.h"
#include "media/Wave.h"
#include "platform/Timeline.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <iostream>
#include <thread>

namespace teien {
namespace {

using namespace media;

// One mixer sums the wave channel, the songs and the video's sound, and either an audio thread
// calling pull() or the game thread calling advance() draws blocks from it. Both paths go through
// render(), which cuts a block wherever a source has something due, then deliver(), which makes
// 16-bit samples of it. Sources post their news to the hub; runEvents() carries it out with the
// hub unlocked, from advance() or, in real time, from dispatchPending() after a wake. The hub's
// mutex guards the sources, the gains and the event list.
class Engine final : public MediaEngine {
  public:
    explicit Engine(const MediaOptions& options)
        : options_(options), video_(hub_, options.realTime || options.renderAudio),
          mci_(
              hub_, options.resolve, options.soundfont, options.realTime || options.renderAudio,
              [this] { video_.close(); }, options.musicCache, options.musicCacheLimit),
          wave_(hub_) {
        hub_.realTime = options.realTime;
        hub_.warn = options.warn ? options.warn : [](const std::string& text) {
            std::cerr << "teien: " << text << std::endl;
        };
        // Comes last because the output may call pull() from its own thread as soon as it is open.
        if (options.realTime && !options.outputAfterFirstPicture) startOutput();
    }

    // Both audio threads must have ended before the members they use go. Setting quit_ under
    // nullMutex_ keeps the wait from missing it.
    ~Engine() override {
        output_.reset();
        if (null_.joinable()) {
            {
                std::lock_guard lock(nullMutex_);
                quit_ = true;
            }
            nullWake_.notify_all();
            null_.join();
        }
    }

    void setGains(const Gains& gains) override {
        // NaN and infinity become silence; 1.5 becomes 1.
        auto level = [](float g) { return std::isfinite(g) ? std::clamp(g, 0.0f, 1.0f) : 0.0f; };
        std::lock_guard lock(hub_.mutex);
        gains_ = {level(gains.music), level(gains.wave), level(gains.video)};
    }

    Gains gains() const override {
        std::lock_guard lock(hub_.mutex);
        return gains_;
    }

    WaveDevice& wave() override { return wave_; }
    MciDevice& mci() override { return mci_; }
    VideoDevice& video() override { return video_; }

    void advance(int ms) override {
        if (hub_.realTime || ms < 0) return;
        virtualMs_ += ms;
        // Worked out from the total, so rounding does not add up: ten calls of advance(1) reach
        // frame 441, not ten times 44.
        const int64_t target = virtualMs_ * kRate / 1000;
        const bool sound = options_.renderAudio;
        for (;;) {
            video_.pump();
            {
                std::lock_guard lock(hub_.mutex);
                for (Source* s : sources())
                    s->settle();
            }
            runEvents();
            // Tested only after settling and running events, so what is due exactly at the target
            // still happens in this call.
            if (clock_ >= target) break;
            int n;
            {
                std::lock_guard lock(hub_.mutex);
                // Stops at the next thing due, so its event runs before later sound is mixed: with
                // 10000 frames to go and an end at 5000, the steps begin 4096, 904.
                int64_t step = std::min<int64_t>(target - clock_, kBlock);
                for (Source* s : sources())
                    step = std::min(step, s->framesToNextEvent());
                n = int(step);
                render(sound ? buffer(n) : nullptr, n);
            }
            clock_ += n;
            if (sound) deliver(n);
        }
    }

    // Only advance() moves clock_, so this stays 0 in real time.
    std::int64_t elapsedMs() const override { return clock_ * 1000 / kRate; }

    void startBackgroundWork() override {
        // Does nothing when a device or the silent thread already runs, so it may be called again.
        if (options_.realTime && !output_ && !null_.joinable()) startOutput();
        mci_.allowBackgroundWork();
    }

    void dispatchPending() override {
        {
            std::lock_guard lock(hub_.mutex);
            // Cleared before the events are taken: one posted meanwhile may cause a spare wake,
            // but is not left without one.
            wakePosted_ = false;
        }
        video_.pump();
        runEvents();
    }

  private:
    static constexpr int kBlock = 4096;

    // In the order of the gains render() hands them.
    std::array<Source*, 3> sources() { return {&wave_, &mci_, &video_}; }

    float* buffer(int frames) {
        mix_.resize(size_t(frames) * 2);
        return mix_.data();
    }

    // With the hub locked: mixes frames, cutting where a source has something due so that
    // every MIDI event and every end falls on its own sample.
    void render(float* out, int frames) {
        if (out) std::fill(out, out + size_t(frames) * 2, 0.0f);
        int done = 0;
        while (done < frames) {
            int64_t step = frames - done;
            for (Source* s : sources()) {
                // Settled before its distance is asked, since something already due would leave a
                // step of 0. A block of 1024 with an event at 300 is mixed as 300 and 724.
                s->settle();
                step = std::min(step, s->framesToNextEvent());
            }
            const float gain[] = {gains_.wave, gains_.music, gains_.video};
            for (size_t i = 0; i < sources().size(); ++i)
                sources()[i]->mix(out ? out + size_t(done) * 2 : nullptr, int(step), gain[i]);
            done += int(step);
        }
        // What falls on the block's very end is carried out now, not one block later.
        for (Source* s : sources())
            s->settle();
    }

    // Converts the mixed block to the output format and shows it to the test hook.
    void deliver(int frames, int16_t* dest = nullptr) {
        pcm_.resize(size_t(frames) * 2);
        int16_t* out = dest ? dest : pcm_.data();
        // Reads mix_, so render() must have filled buffer() with as many frames. Loud sources can
        // sum past full scale: 1.3 is held at 32767.
        for (size_t i = 0; i < size_t(frames) * 2; ++i)
            out[i] = int16_t(std::lrint(std::clamp(mix_[i], -1.0f, 1.0f) * 32767.0f));
        if (options_.capture) options_.capture(out, size_t(frames));
    }

    void runEvents() {
        std::vector<std::function<void()>> events;
        {
            std::lock_guard lock(hub_.mutex);
            // Taken out under the lock but run without it, because events lock the hub themselves.
            // Those posted while they run wait for the next call.
            events.swap(hub_.events);
            if (!hub_.realTime) hub_.wantWake = false;
        }
        for (auto& e : events)
            e();
    }

    // Audio thread (the device's or ours).
    void pull(int16_t* out, int frames) {
        std::function<void()> wake;
        {
            std::lock_guard lock(hub_.mutex);
            render(buffer(frames), frames);
            deliver(frames, out);
            // One wake is enough until dispatchPending() runs, as that takes every event waiting
            // by then.
            if (hub_.wantWake && !wakePosted_) {
                wakePosted_ = true;
                wake = wakeUp;
            }
            hub_.wantWake = false;
        }
        // Called unlocked, so the callback may enter the engine.
        if (wake) wake();
    }

    void startOutput() {
        quietAlsa();
        std::string reason;
        output_ = openAudioOutput(
            kRate, 1024, [this](int16_t* out, int frames) { pull(out, frames); }, reason);
        TimelineMark("audio output");
        if (output_) return;
        hub_.warn("no audio device (" + reason + "); sound is discarded");
        null_ = std::thread([this] { runNullOutput(); });
    }

    // Consumes sound in real time when there is no device, so music still ends on time.
    void runNullOutput() {
        using clock = std::chrono::steady_clock;
        constexpr int frames = 1024;
        const auto period = std::chrono::microseconds(int64_t(frames) * 1'000'000 / kRate);
        std::vector<int16_t> block(size_t(frames) * 2);
        auto due = clock::now();
        std::unique_lock lock(nullMutex_);
        while (!quit_) {
            // pull() runs unlocked, so the destructor can set quit_ meanwhile.
            lock.unlock();
            pull(block.data(), frames);
            lock.lock();
            // Counted from the last due time, not from now, so the time spent mixing does not slow
            // the music. More than 8 periods behind, about 186 ms, it starts afresh instead of
            // rushing through the missed blocks.
            due += period;
            if (due < clock::now() - period * 8) due = clock::now(); // after a suspend
            nullWake_.wait_until(lock, due, [this] { return quit_; });
        }
    }

    MediaOptions options_;
    // Declared before the devices, whose constructors are handed it.
    Hub hub_;
    Video video_;
    Mci mci_;
    Wave wave_;
    std::vector<float> mix_;
    std::vector<int16_t> pcm_;
    int64_t virtualMs_ = 0;
    int64_t clock_ = 0;
    bool wakePosted_ = false; // guarded by the hub's mutex
    Gains gains_;             // guarded by the hub's mutex

    std::unique_ptr<AudioOutput> output_;
    std::thread null_;
    std::mutex nullMutex_;
    std::condition_variable nullWake_;
    bool quit_ = false;
};

} // namespace

std::unique_ptr<MediaEngine> createMediaEngine(const MediaOptions& options) {
    return std::make_unique<Engine>(options);
}

} // namespace teien
