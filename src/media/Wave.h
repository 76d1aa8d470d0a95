// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The wave channel: one sound, once or looping, already converted to the mixer's format.
#include "media/Common.h"
#include "platform/MediaDevices.h"

#include <filesystem>
#include <memory>

namespace teien::media {

using Samples = std::vector<float>; // interleaved stereo at kRate

// Null when the file is missing, empty or not a wave SDL can read.
std::shared_ptr<const Samples> loadWave(const std::filesystem::path& file);
// Our own default sound: two soft sine notes.
std::shared_ptr<const Samples> makeChime();

class Wave final : public WaveDevice, public Source {
  public:
    explicit Wave(Hub& hub) : hub_(hub) {}
    void play(const std::filesystem::path& file, bool loop) override;
    void stop() override;
    bool playing() const override;

    int64_t framesToNextEvent() const override;
    void mix(float* out, int frames, float gain) override;

  private:
    Hub& hub_;
    std::shared_ptr<const Samples> chime_;
    // Guarded by the hub's mutex.
    std::shared_ptr<const Samples> sound_;
    size_t pos_ = 0; // in samples
    bool loop_ = false;
    uint64_t id_ = 0; // moves on at every play and stop: an end overtaken by either is not told
};

} // namespace teien::media
