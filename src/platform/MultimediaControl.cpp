// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MultimediaControl.h"

#include "platform/Sjis.h"

#include <QString>

namespace teien {

// Turns string properties into calls on the video device and reads its state back as a mode
// number. Setting the file name only stores it; the "open" command resolves it and hands it over,
// so the name has to be set first. Commands match in any letter case, and unknown ones are traced
// but leave the device alone.
void MultimediaControl::setCommand(const std::string& command) {
    trace_("mmc Command=" + command);
    const QString c = QString::fromStdString(command).toLower();
    if (c == "open") {
        video_.close();
        video_.open(resolve_(fileName_));
    } else if (c == "close") {
        video_.close();
    } else if (c == "prev") {
        video_.seekStart();
    } else if (c == "play") {
        video_.play();
    } else if (c == "stop") {
        video_.stop();
    }
    // "Sound" and anything else: nothing the player can see or hear.
}

void MultimediaControl::setDeviceType(const std::string& type) {
    trace_("mmc DeviceType=" + type);
    deviceType_ = type;
}

void MultimediaControl::setFileName(const std::string& gamePath) {
    trace_("mmc FileName=" + sjis::toUtf8(gamePath));
    fileName_ = gamePath;
}

int MultimediaControl::mode() const {
    switch (video_.state()) {
    case VideoDevice::State::Closed:
        return kModeNotOpen;
    case VideoDevice::State::Stopped:
        return kModeStopped;
    case VideoDevice::State::Playing:
        return kModePlaying;
    }
    // Reached only for a value outside the enumerators.
    return kModeNotOpen;
}

} // namespace teien
