// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/playback/Movie.h"

#include "game/Form.h"

namespace teien {

// Drives the multimedia control by a fixed series of commands: the last video is closed before the
// new type and file are set, and only then is the device opened and played. Timer3_Timer repeats
// the ending of that series for looping videos.
void PlayVideo(Form& w, const std::string& path) {
    auto& m = w.MMControl1;
    m.setCommand("Close");
    m.setDeviceType("mpegvideo");
    m.setFileName(path);
    m.hWndDisplay = 1; // the picture area
    m.setCommand("Open");
    m.setCommand("Sound");
    m.setCommand("Prev");
    m.setCommand("Play");
}

void AVILoad(Form& w, const std::string& name) {
    PlayVideo(w, w.appPath() + "\\" + name);
}

// A tick that finds the video still playing does nothing.
void Timer3_Timer(Form& w) {
    if (w.MMControl1.mode() == MultimediaControl::kModeStopped) {
        w.MMControl1.setCommand("Prev");
        w.MMControl1.setCommand("play");
    }
}

} // namespace teien
