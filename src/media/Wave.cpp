// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/Wave.h"

#include "media/SdlModule.h"
#include "platform/GameFolder.h"

#include <cmath>
#include <numbers>

namespace teien::media {

// Plays one sound at a time on the wave channel, from samples decoded in full before the mixer
// sees them. The game thread puts a sound in place with play or removes it with stop; mix moves
// pos_ through it and, at the end of an unlooped one, posts onEnd. A file that yields no sound is
// replaced by a chime, made at first need and then kept.
std::shared_ptr<const Samples> loadWave(const std::filesystem::path& file) {
    if (file.empty()) return nullptr;
    std::string bytes;
    try {
        bytes = readFileBytes(file);
    } catch (const std::system_error&) {
        return nullptr;
    }
    if (bytes.empty()) return nullptr;

    auto out = std::make_shared<Samples>();
    if (!decodeWave(bytes, kRate, *out)) return nullptr;
    return out;
}

std::shared_ptr<const Samples> makeChime() {
    struct Note {
        double hz, start, seconds;
    };
    constexpr Note notes[] = {{880.0, 0.0, 0.30}, {659.25, 0.22, 0.40}};
    const size_t frames = size_t(0.62 * kRate);
    auto out = std::make_shared<Samples>(frames * 2, 0.0f);
    for (const Note& n : notes) {
        const size_t first = size_t(n.start * kRate);
        const size_t count = size_t(n.seconds * kRate);
        // The second note begins at 0.22 s, while the first still sounds until 0.30 s, so the
        // notes are added together; at 0.25 each, their sum stays within 0.5. The bound on frames
        // guards against rounding at the end.
        for (size_t i = 0; i < count && first + i < frames; ++i) {
            const double t = double(i) / kRate;
            // A short attack avoids a click; the decay makes it a soft bell.
            const double env = std::min(1.0, t / 0.005) * std::exp(-t * 9.0);
            const float v = float(0.25 * env * std::sin(2 * std::numbers::pi * n.hz * t));
            (*out)[(first + i) * 2] += v;
            (*out)[(first + i) * 2 + 1] += v;
        }
    }
    return out;
}

void Wave::play(const std::filesystem::path& file, bool loop) {
    std::shared_ptr<const Samples> sound = loadWave(file);
    if (!sound) {
        if (!chime_) chime_ = makeChime();
        sound = chime_;
        loop = false; // a looping fallback bell would never let the player rest
    }
    // Reading and decoding are done by now, so the lock covers only the swap. The previous sound
    // leaves in the local pointer, which lets go of it after unlocking.
    std::lock_guard lock(hub_.mutex);
    sound_.swap(sound);
    pos_ = 0;
    loop_ = loop;
    ++id_;
}

void Wave::stop() {
    // Outlives the lock, so samples are not freed while the mixer waits.
    std::shared_ptr<const Samples> old;
    std::lock_guard lock(hub_.mutex);
    sound_.swap(old);
    ++id_;
}

bool Wave::playing() const {
    std::lock_guard lock(hub_.mutex);
    return sound_ != nullptr;
}

int64_t Wave::framesToNextEvent() const {
    if (!sound_ || loop_) return kNever;
    return int64_t(sound_->size() - pos_) / 2;
}

void Wave::mix(float* out, int frames, float gain) {
    size_t want = size_t(frames) * 2;
    // One block may pass the end of the sound: a loop of 600 samples asked for 1024 gives 600,
    // then 424 from its start. Without looping the remaining 424 are left as they were.
    while (sound_ && want > 0) {
        const size_t n = std::min(want, sound_->size() - pos_);
        if (out) {
            const float* in = sound_->data() + pos_;
            for (size_t i = 0; i < n; ++i)
                out[i] += in[i] * gain;
            out += n;
        }
        pos_ += n;
        want -= n;
        if (pos_ < sound_->size()) continue;
        pos_ = 0;
        if (loop_) continue;
        sound_.reset();
        // The end itself does not change id_, so the copy still matches unless play or stop comes
        // first. The lock is released before onEnd, which may therefore call play.
        hub_.post([this, id = id_] {
            {
                // In real time a play or stop may come before the game thread sees the end.
                std::lock_guard lock(hub_.mutex);
                if (id != id_) return;
            }
            if (onEnd) onEnd();
        });
    }
}

} // namespace teien::media
