// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The controls a player can work on each screen outside the story (title, load screen, extras),
// so that keys, pads and screen readers reach everything a click reaches. The game's state never
// holds the focus: only names and rectangles are read from it here.
#include <string>
#include <vector>

namespace teien {
class Form;
struct Control;
} // namespace teien

namespace teien::comforts {

struct FocusTarget {
    std::string name; // the control's design name; a gallery cell is its holder, "CGPic(3)"
    int left = 0, top = 0, width = 0, height = 0; // client coordinates
    bool cell = false; // reached by the pointer over the picture area, as the mouse does
    int centreX() const { return left + width / 2; }
    int centreY() const { return top + height / 2; }
};

// The visible, enabled controls a click reaches on the screen shown, in reading order; empty in
// a story (its choices have a focus of their own) and while loading.
std::vector<FocusTarget> FocusTargets(const Form& w);

// Tells screens apart: the mode flags and whether the CG viewer is open.
std::string ScreenKey(const Form& w);

// The control Escape stands for on the screen shown, or null where there is none.
const Control* BackControl(const Form& w);

enum class Direction { Left, Right, Up, Down };
// The target an arrow moves to from index from (-1: none yet, which gives the first): the
// nearest in that direction, else the one before or after in reading order; from itself at the
// ends.
int NextTarget(const std::vector<FocusTarget>& targets, int from, Direction d);

// The extra (1 to 4) a title button opens while it is still locked, shown as "???"; else 0.
int LockedExtra(const Form& w, const FocusTarget& t);

// A target's name for screen readers and speech, in the player's language ("New game",
// "Slot 2", "CG 12"); a locked extra by what it shows.
std::string SpokenName(const Form& w, const FocusTarget& t);

} // namespace teien::comforts
