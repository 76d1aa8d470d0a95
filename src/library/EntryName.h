// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The name of an archive's entry, made safe to write below the game's folder.
#include <string>
#include <string_view>
#include <vector>

namespace teien::library {

// A raw name of unknown encoding, as tar, ISO 9660 and Rock Ridge keep it: UTF-8 when it is
// valid UTF-8, else CP932 (leniently when it is not valid CP932 either).
std::string decodeRawName(std::string_view raw);

struct EntryName {
    std::vector<std::string>
        parts;           // the folders and the name, in UTF-8; none for "." or when refused
    std::string refusal; // why the name is refused, or empty
};

// Splits a decoded name on "/" and "\" (only after decoding: a CP932 second byte 0x5C is no
// separator) and refuses a name that would leave the folder it is written to.
EntryName checkEntryName(std::string_view utf8);

// The name for a message: control characters shown as "?".
std::string printableName(std::string_view utf8);

} // namespace teien::library
