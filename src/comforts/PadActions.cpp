// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "comforts/PadActions.h"

#include <algorithm>

namespace teien::comforts {

// Keeps the table of pad actions and the player's button map over it. The two share one index:
// entry i of a PadMap is the button of row i of padActions(), so an id or a button is first turned
// into an index and then used on either. defaultPadMap fills a map from the table, assignPadButton
// changes it without letting two actions share a button, and padActionOf searches it the other
// way. padButtonLabel stands apart and only turns a button's name into the text printed on a given
// pad.
#define PAD_HELP(what)                                                                             \
    "the gamepad button that " what                                                                \
    " (A|B|X|Y|LeftShoulder|RightShoulder|Back|LeftStick|RightStick|none)"

// Built on the first call and then shared, so references to it stay good. A new row needs
// kPadActionCount raised with it: too small a count does not compile, and too large a one leaves
// rows whose id is null, which padActionIndex would compare against.
const std::array<PadAction, kPadActionCount>& padActions() {
    // The first six are the pad as it always was; the others had no button and get none, so a
    // pad does by default exactly what it did.
    static const std::array<PadAction, kPadActionCount> all = {{
        {"read-on", "pad-read-on", PAD_HELP("reads on or picks"), "Read on", "A", "Return", nullptr,
         false, true},
        {"menu", "pad-menu", PAD_HELP("leaves or opens the menu"), "Back / menu", "B", "Escape",
         nullptr, false, true},
        {"skip", "pad-skip", PAD_HELP("skips while held"), "Skip", "RightShoulder", "Control",
         nullptr, true, false},
        {"auto", "pad-auto", PAD_HELP("turns auto mode on and off"), "Auto", "X", "A", nullptr,
         false, true},
        {"backlog", "pad-backlog",
         PAD_HELP("opens the backlog; held with the d-pad's left: back a page"), "Backlog",
         "LeftShoulder", "PageUp", nullptr, false, true},
        {"hide", "pad-hide", PAD_HELP("hides the text; on the title: continue"), "Hide text", "Y",
         "H", "C", false, true},
        {"back", "pad-back", PAD_HELP("goes back a page"), "Back a page", "", "Backspace", nullptr,
         false, true},
        {"quick-save", "pad-quick-save", PAD_HELP("saves to the quick slot"), "Quick save", "",
         "F5", nullptr, false, true},
        {"quick-load", "pad-quick-load", PAD_HELP("loads the quick slot"), "Quick load", "", "F9",
         nullptr, false, true},
        {"saves", "pad-saves", PAD_HELP("opens the saves window"), "Saves…", "", "F2", nullptr,
         false, true},
        {"screenshot", "pad-screenshot", PAD_HELP("saves a screenshot"), "Screenshot", "", "F12",
         nullptr, false, true},
        {"fullscreen", "pad-fullscreen", PAD_HELP("turns fullscreen on and off"), "Fullscreen", "",
         "F11", nullptr, false, true},
        {"original", "pad-original", PAD_HELP("shows the original of a translated page, as T"),
         "Original text", "", "T", nullptr, true, true},
        {"lookup", "pad-lookup", PAD_HELP("looks up the words of the page, as L"), "Look up a word",
         "Back", "L", nullptr, false, true},
        {"card", "pad-card", PAD_HELP("keeps the word looked up as a card, as K"), "Keep as a card",
         "RightStick", "K", nullptr, false, true},
    }};
    return all;
}
#undef PAD_HELP

int padActionIndex(const std::string& id) {
    const auto& all = padActions();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (id == all[i].id) return int(i);
    return -1;
}

// PAD_HELP spells out these same names for the help texts, so a button added here has to be added
// there too.
const std::vector<std::string>& mappableButtons() {
    static const std::vector<std::string> buttons = {
        "A", "B", "X", "Y", "LeftShoulder", "RightShoulder", "Back", "LeftStick", "RightStick"};
    return buttons;
}

// "" is not in the list and gives false, which is why assignPadButton tests for it separately.
bool isMappableButton(const std::string& button) {
    const auto& all = mappableButtons();
    return std::find(all.begin(), all.end(), button) != all.end();
}

PadMap defaultPadMap() {
    PadMap map;
    for (std::size_t i = 0; i < kPadActionCount; ++i)
        map[i] = padActions()[i].defaultButton;
    return map;
}

// Both arguments are checked before anything is written, so a refused call leaves the map as it
// was.
bool assignPadButton(PadMap& map, std::size_t action, const std::string& button) {
    if (action >= map.size() || (!button.empty() && !isMappableButton(button))) return false;
    // The old button is handed over before map[action] is overwritten. With the default map,
    // giving "RightShoulder" to auto (index 3, on "X") first moves "X" to skip (index 2), then
    // puts "RightShoulder" at 3. Taking a button away skips this, since several actions may have
    // none.
    if (!button.empty())
        for (std::string& other : map)
            if (other == button) other = map[action];
    map[action] = button;
    return true;
}

int padActionOf(const PadMap& map, const std::string& button) {
    // Without this test "" would match the first action that has no button: index 6, "back", in
    // the default map.
    if (button.empty()) return -1;
    for (std::size_t i = 0; i < map.size(); ++i)
        if (map[i] == button) return int(i);
    return -1;
}

std::string padButtonLabel(const std::string& button, PadStyle style, bool held) {
    struct Names {
        const char* button;
        const char *xbox, *playStation, *nintendo;
    };
    // The first column is the name used in the map, the others what is printed on the button. "A"
    // is labelled "B" for Nintendo, and "RightShoulder" held on a PlayStation pad gives "R1
    // (held)".
    static const Names names[] = {
        {"A", "A", "Cross", "B"},           {"B", "B", "Circle", "A"},
        {"X", "X", "Square", "Y"},          {"Y", "Y", "Triangle", "X"},
        {"LeftShoulder", "LB", "L1", "L"},  {"RightShoulder", "RB", "R1", "R"},
        {"Start", "Start", "Options", "+"}, {"Back", "Back", "Share", "−"},
        {"LeftStick", "LS", "L3", "LS"},    {"RightStick", "RS", "R3", "RS"},
    };
    for (const Names& n : names)
        if (button == n.button)
            return std::string(style == PadStyle::PlayStation ? n.playStation
                               : style == PadStyle::Nintendo  ? n.nintendo
                                                              : n.xbox) +
                   (held ? " (held)" : "");
    // A name outside the table, "" included, gives an empty label, without " (held)" even when
    // held is set.
    return {};
}

} // namespace teien::comforts
