// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Devices that play nothing, for tests of one piece of the window: they answer as the real
// ones do for the files given.
#include "platform/MediaDevices.h"

#include <map>

namespace teien {

class SilentMedia : public MediaEngine, WaveDevice, MciDevice, VideoDevice {
  public:
    explicit SilentMedia(PathResolver resolve) : resolve_(std::move(resolve)) {}
    void setGains(const Gains& gains) override { gains_ = gains; }
    Gains gains() const override { return gains_; }
    WaveDevice& wave() override { return *this; }
    MciDevice& mci() override { return *this; }
    VideoDevice& video() override { return *this; }
    void advance(int) override {}
    void dispatchPending() override {}

    void play(const std::filesystem::path&, bool) override {}
    bool playing() const override { return false; }
    void stop() override {
        if (video_ == State::Playing) video_ = State::Stopped;
    }
    std::string send(const std::string& command) override;
    bool open(const std::filesystem::path& file) override;
    void close() override { video_ = State::Closed; }
    void seekStart() override {}
    void play() override {
        if (video_ != State::Closed) video_ = State::Playing;
    }
    State state() const override { return video_; }

  private:
    PathResolver resolve_;
    std::map<std::string, bool> aliases_; // alias -> playing
    State video_ = State::Closed;
    Gains gains_;
};

} // namespace teien
