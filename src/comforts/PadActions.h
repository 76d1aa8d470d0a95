// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a gamepad's buttons do, as the player maps them. Each action is the key the keyboard
// uses for it, so the keys, the pad and the menu never disagree. The d-pad and Start are not
// in the map: the d-pad moves the focus everywhere (and ← with the backlog's button held goes
// back a page), Start opens the menu, so a pad can always find its way back to this map.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace teien::comforts {

// How a gamepad names its face buttons: A/B/X/Y, or Cross/Circle/Square/Triangle.
enum class PadStyle { Xbox, PlayStation, Nintendo };

struct PadAction {
    const char* id;            // as the comfort menu names the same thing, where it has it
    const char* setting;       // its line in teien.conf: "pad-read-on"
    const char* help;          // for --help and teien.conf
    const char* caption;       // English; the front end translates it ("Comforts")
    const char* defaultButton; // "" for none
    const char* key;           // the key that does it
    const char* titleKey;      // on the title screen, this key instead; or null
    bool held;                 // the key is held as long as the button (keyDown/keyUp)
    bool tapped;               // the key is also pressed once (key)
};

inline constexpr std::size_t kPadActionCount = 15;
// Every action, in the order the settings list them.
const std::array<PadAction, kPadActionCount>& padActions();
// The index of the action of that id, or -1.
int padActionIndex(const std::string& id);

// The buttons an action can be given, in the order a list shows them.
const std::vector<std::string>& mappableButtons();
bool isMappableButton(const std::string& button);

// The button of each action, by padActions()' order; "" for none.
using PadMap = std::array<std::string, kPadActionCount>;
PadMap defaultPadMap();
// Gives action its button; the action that had the button takes the one action had, so a
// button never does two things. False, and nothing changed, for a button that cannot be given
// ("" takes the button away).
bool assignPadButton(PadMap& map, std::size_t action, const std::string& button);
// The action the button does, or -1.
int padActionOf(const PadMap& map, const std::string& button);

// The button as the pad's maker prints it ("LB", "L1", "L"); "" for none. held adds that the
// button is to be held.
std::string padButtonLabel(const std::string& button, PadStyle style, bool held = false);

} // namespace teien::comforts
