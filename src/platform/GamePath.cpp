// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/GamePath.h"

#include "platform/GameFolder.h"
#include "platform/Sjis.h"

namespace teien {

// Converts between the game's CP932 and UTF-8: cp() for literals going in, displayPath() for paths
// going out to messages.
std::string cp(const char* utf8) {
    return sjis::fromUtf8(utf8);
}

std::string displayPath(const std::string& gamePath) {
    std::string p = gamePath;
    const std::string root = GameFolder::kRoot;
    if (p.compare(0, root.size(), root) == 0) p = p.substr(root.size());
    // The first byte cannot be a trail byte, so this 0x5C is a separator.
    if (!p.empty() && p[0] == '\\') p = p.substr(1);
    return sjis::toUtf8(p);
}

} // namespace teien
