// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SilentMedia.h"

#include <QString>
#include <QStringList>
#include <fstream>

namespace teien {

// Whatever was open before is replaced: a path that is no regular file leaves the state Closed
// even if a video was playing.
bool SilentMedia::open(const std::filesystem::path& file) {
    video_ = std::filesystem::is_regular_file(file) ? State::Stopped : State::Closed;
    return video_ != State::Closed;
}

// Answers text commands from the alias table. Failures and unknown commands give the same empty
// string as success, so a caller learns whether an open worked by asking for the status.
std::string SilentMedia::send(const std::string& command) {
    const QString cmd = QString::fromLatin1(command.c_str());
    const QString lower = cmd.toLower();
    if (lower.startsWith("open \"")) {
        // The path starts at index 6, after the opening quote. In open "a.mid" alias m the closing
        // quote is at 11, which leaves 5 characters.
        int close = cmd.indexOf('"', 6);
        // The last word after the path, in lower case because later commands are looked up in
        // lower case.
        QString alias = cmd.mid(close).section(' ', -1).toLower();
        if (close < 0 || aliases_.count(alias.toStdString())) return {};
        // Cut from the raw command, so the path keeps its original bytes. Latin-1 maps one byte to
        // one character, so the index found in cmd fits here.
        auto file = resolve_(command.substr(6, static_cast<std::size_t>(close) - 6));
        char magic[4] = {};
        std::ifstream in(file, std::ios::binary);
        // A standard MIDI file begins with MThd; a missing or shorter file fails the read.
        if (!in.read(magic, 4) || std::string(magic, 4) != "MThd") return {};
        aliases_[alias.toStdString()] = false;
        return {};
    }
    const QStringList words = lower.split(' ', Qt::SkipEmptyParts);
    if (words.size() < 2) return {};
    // Has to come before the lookup, which would take "all" for an alias. It closes the video as
    // well.
    if (words[0] == "close" && words[1] == "all") {
        aliases_.clear();
        video_ = State::Closed;
        return {};
    }
    auto it = aliases_.find(words[1].toStdString());
    if (it == aliases_.end()) return {};
    if (words[0] == "play")
        it->second = true;
    else if (words[0] == "stop")
        it->second = false;
    else if (words[0] == "close")
        aliases_.erase(it);
    else if (words[0] == "status" && words.size() > 2)
        return words[2] == "length" ? "1000" : (it->second ? "playing" : "stopped");
    return {};
}

} // namespace teien
