// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the game view shows a screen reader: the text on screen, the choice captions with the
// comforts' focus, and the modes.
#include <string>
#include <vector>

namespace teien::comforts {

struct Readout {
    std::string text; // the page, or the backlog page shown; UTF-8, no padding
    // The visible choice captions in order; on the screens outside the story, the names of the
    // controls a player can work there (buttons is then true).
    std::vector<std::string> choices;
    std::vector<bool> locked; // per entry of choices: a control shown but not open yet
    int focus = -1;           // the focused caption or control, or -1
    bool buttons = false;
    std::string lookup; // the look-up's panel while it is open, said instead of the text
    bool backlog = false, skip = false, autoMode = false, hidden = false, readAloud = false;
    bool operator==(const Readout&) const = default;
};

// What changed since the last readout, for the matching accessibility event.
enum class ReadoutChange { Text, Choices, Focus, Modes };

} // namespace teien::comforts
