// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "comforts/KeyName.h"

#include <set>

namespace teien::comforts {

namespace {
// Turns text such as "Ctrl+Shift+A" into a key and three modifier flags, or into nothing when a
// piece is wrong. parseKeyName cuts the text at each "+", sets one flag for each piece before the
// last, and has knownKey judge the last piece once two other spellings are mapped to the names in
// its table. Names are case-sensitive: "A" passes and "a" does not.
bool knownKey(const std::string& k) {
    static const std::set<std::string> named = {
        "Enter",  "Return",   "Escape", "Space", "Tab",     "Up",        "Down",   "Left",  "Right",
        "PageUp", "PageDown", "Home",   "End",   "Control", "Backspace", "Delete", "Comma", "Menu"};
    if (named.count(k)) return true;
    if (k.size() == 1) return (k[0] >= 'A' && k[0] <= 'Z') || (k[0] >= '0' && k[0] <= '9');
    if (k.size() >= 2 && k.size() <= 3 && k[0] == 'F') {
        const std::string n = k.substr(1);
        // A leading zero is refused, so "F05" is not a second name for "F5". At most two digits
        // reach stoi, which therefore cannot overflow.
        if (n[0] == '0') return false;
        for (char c : n)
            if (c < '0' || c > '9') return false;
        const int f = std::stoi(n);
        return f >= 1 && f <= 12;
    }
    return false;
}
} // namespace

std::optional<KeyName> parseKeyName(const std::string& text) {
    KeyName out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t plus = text.find('+', start);
        const std::string part = text.substr(start, plus - start);
        // The piece after the last "+" is taken as the key, so "Ctrl" alone and "Ctrl+" (an empty
        // key) both fail in knownKey.
        if (plus == std::string::npos) {
            // As written beside Ctrl: "Ctrl+comma"; X11's spelling of the backspace key.
            out.key = part == "comma" ? "Comma" : part == "BackSpace" ? "Backspace" : part;
            if (!knownKey(out.key)) return std::nullopt;
            return out;
        }
        bool* flag = part == "Ctrl"    ? &out.ctrl
                     : part == "Alt"   ? &out.alt
                     : part == "Shift" ? &out.shift
                                       : nullptr;
        if (!flag || *flag) return std::nullopt;
        *flag = true;
        start = plus + 1;
    }
}

} // namespace teien::comforts
