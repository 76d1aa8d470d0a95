// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the sources share with the mixer.
#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

namespace teien::media {

constexpr int kRate = 44100;
constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

// Sample frames at which a moment of us microseconds has been reached (rounded up, so an
// event is never early).
inline int64_t framesAt(int64_t us) {
    return (us * kRate + 999'999) / 1'000'000;
}

struct Hub {
    mutable std::mutex mutex;
    bool realTime = false;
    std::function<void(const std::string&)> warn;
    // Guarded by mutex: work for the game thread, and whether dispatchPending is needed.
    std::vector<std::function<void()>> events;
    bool wantWake = false;

    void post(std::function<void()> event) {
        events.push_back(std::move(event));
        wantWake = true;
    }
};

// One input of the mixer. Every member runs with the hub's mutex held.
class Source {
  public:
    virtual ~Source() = default;
    // Carry out whatever is due at the current position (MIDI events, ends).
    virtual void settle() {}
    // How far the next thing due lies, so virtual runs can stop exactly there.
    virtual int64_t framesToNextEvent() const { return kNever; }
    // Adds frames of interleaved stereo, scaled by gain, into out and moves on; out null: move
    // on silently. Whatever the gain, the source moves on exactly as it would at full volume.
    virtual void mix(float* out, int frames, float gain) = 0;
};

} // namespace teien::media
