// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The multimedia control of the old window: string properties that issue commands when written.
#include "platform/MediaDevices.h"

#include <functional>
#include <string>

namespace teien {

class MultimediaControl {
  public:
    static constexpr int kModeNotOpen = 524;
    static constexpr int kModeStopped = 525;
    static constexpr int kModePlaying = 526;

    MultimediaControl(VideoDevice& video, PathResolver resolve,
                      std::function<void(const std::string&)> trace)
        : video_(video), resolve_(std::move(resolve)), trace_(std::move(trace)) {}

    void setCommand(const std::string& command);
    void setDeviceType(const std::string& type);
    void setFileName(const std::string& gamePath);
    const std::string& fileName() const { return fileName_; }
    int mode() const;

    // The window the video is shown in and the control's two Boolean settings change
    // nothing here: frames always go to the picture area.
    long hWndDisplay = 0;

  private:
    VideoDevice& video_;
    PathResolver resolve_;
    std::function<void(const std::string&)> trace_;
    std::string deviceType_;
    std::string fileName_;
};

} // namespace teien
