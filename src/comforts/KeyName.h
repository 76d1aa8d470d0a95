// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keys by name, as scripts write them and the front end reports them: "Return", "PageUp", "A",
// "F11", "Control", with modifiers before them joined by "+" ("Alt+Return", "Shift+C").
#include <optional>
#include <string>

namespace teien::comforts {

struct KeyName {
    std::string key; // the key itself, without modifiers
    bool ctrl = false, alt = false, shift = false;
    bool plain() const { return !ctrl && !alt && !shift; }
};

// nullopt when a part is not a known key or modifier, or a modifier is repeated.
std::optional<KeyName> parseKeyName(const std::string& text);

} // namespace teien::comforts
