// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/playback/Sound.h"

#include "game/Form.h"

#include <QString>

namespace teien {

// Sends wave sounds to one channel, where a new sound first stops the last, and MIDI songs to one
// alias that must be closed before it is opened again. MidiOpen tells BgmStop and BgmTrackEnded
// whether a looping start has been made. A loop is kept up by the end-of-track event, which plays
// the song again from 0.
void SEStop(Form& w) {
    w.sndPlaySound(nullptr, 1);
}

void SoundSE(Form& w, const std::string& name) {
    SEStop(w);
    const std::string path = w.appPath() + "\\" + name;
    w.sndPlaySound(&path, 1);
}

void SoundSELoop(Form& w, const std::string& name) {
    SEStop(w);
    const std::string path = w.appPath() + "\\" + name;
    // 9 is the asynchronous flag 1 plus the loop flag 8 of the Windows call.
    w.sndPlaySound(&path, 9);
}

// Only a status command, in upper or lower case, passes its reply on; replies to other commands
// are dropped.
std::string MciSend(Form& w, const std::string& command) {
    std::string reply = w.mciSendString(command);
    if (QString::fromStdString(command.substr(0, 6)).toLower() == "status") return reply;
    return {};
}

void SoundBGM(Form& w, const std::string& name) {
    BgmPlayOnce(w, w.appPath() + "\\" + name);
}

void BgmPlayOnce(Form& w, const std::string& path) {
    if (w.st.MidiOpen == True) {
        MciSend(w, "Stop MIDI1");
        MciSend(w, "Close MIDI1");
        MciSend(w, "Close all");
    } else {
        // Sent even so, because this method opens the alias without setting MidiOpen, and a song
        // it started earlier may still hold it.
        MciSend(w, "Close MIDI1");
    }
    w.playing.music = path;
    w.playing.musicLoops = false;
    MciSend(w, "Open \"" + path + "\" alias MIDI1");
    MciSend(w, "Play MIDI1");
}

void SoundBGMLoop(Form& w, const std::string& name) {
    BgmStop(w);
    BgmStart(w, w.appPath() + "\\" + name);
}

void BgmStart(Form& w, const std::string& path) {
    w.st.MidiOpen = True;
    w.playing.music = path;
    w.playing.musicLoops = true;
    MciSend(w, "Open \"" + path + "\" alias MIDI1");
    const std::string length = MciSend(w, "Status MIDI1 length");
    bool ok = false;
    const long value = QString::fromStdString(length).trimmed().toLong(&ok);
    // An empty or non-numeric reply stops the start here, before Play. The range is tested because
    // long can be wider than the 32-bit MidiLength.
    if (!ok || value < INT32_MIN || value > INT32_MAX)
        throw GameError("型が一致しません。(MIDI: " + displayPath(path) + ")");
    w.st.MidiLength = static_cast<std::int32_t>(value);
    MciSend(w, "Play MIDI1 from 0 notify");
}

void BgmStop(Form& w) {
    if (w.st.MidiOpen != True) return;
    w.playing.music.clear();
    MciSend(w, "Stop MIDI1");
    MciSend(w, "Close MIDI1");
}

void BgmTrackEnded(Form& w) {
    if (w.st.MidiOpen != True) return;
    const std::string mode = MciSend(w, "Status MIDI1 mode");
    // An event that arrives while the alias is in some other mode restarts nothing.
    if (QString::fromStdString(mode.substr(0, 7)).toLower() == "stopped")
        MciSend(w, "Play MIDI1 from 0 notify");
}

} // namespace teien
