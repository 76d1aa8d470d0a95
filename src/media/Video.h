// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The video device: an MPEG file decoded by the video module, its pictures handed to the game at
// their times and its sound fed to the mixer. The mixer's clock is the video's clock.
#include "media/Common.h"
#include "media/Decoder.h"
#include "platform/MediaDevices.h"

#include <memory>

namespace teien::media {

class Video final : public VideoDevice, public Source {
  public:
    // sound false: the sound track is neither decoded nor mixed.
    Video(Hub& hub, bool sound);
    ~Video() override;

    bool open(const std::filesystem::path& file) override;
    void close() override;
    void seekStart() override;
    void play() override;
    void stop() override;
    State state() const override;

    // Game thread: decode what the clock has reached, post due pictures, keep sound ahead.
    void pump();

    int64_t framesToNextEvent() const override;
    void mix(float* out, int frames, float gain) override;

  private:
    void install(std::unique_ptr<Decoder> decoder, State state);
    void releaseAtRest();

    Hub& hub_;
    const bool sound_;
    std::filesystem::path file_;
    // Guarded by the hub's mutex; the decoder is only used on the game thread, under it.
    std::unique_ptr<Decoder> dec_;
    State state_ = State::Closed;
    int64_t pos_ = 0;
    int64_t nextDue_ = kNever;
    int64_t endFrame_ = kNever;
    std::vector<float> fifo_;
    size_t fifoHead_ = 0;
    int64_t restFrames_ = 0; // stopped at its end this long
    bool releasePosted_ = false;
};

} // namespace teien::media
