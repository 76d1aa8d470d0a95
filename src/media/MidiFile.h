// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Standard MIDI files, read into one time-ordered list so the end of a track is known
// exactly and before it plays.
#include <cstdint>
#include <optional>
#include <vector>

namespace teien::media {

struct MidiEvent {
    int64_t us = 0;             // from the start of the song
    std::vector<uint8_t> bytes; // a channel message, or a system-exclusive body without F0/F7
    bool sysex = false;
};

struct MidiSong {
    std::vector<MidiEvent> events; // in playing order
    int64_t lengthUs = 0;          // time of the last event of any track, end-of-track included
};

std::optional<MidiSong> parseMidi(const std::vector<uint8_t>& data);

} // namespace teien::media
