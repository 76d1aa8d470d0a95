// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A pack's entries as the player needs them, kept in the player's cache: a long game's text.po
// takes gettext's library a good part of a second to read, its cache a few milliseconds.
#include "translation/Pack.h"

#include <filesystem>
#include <optional>
#include <string>

namespace teien::translation {

// $XDG_CACHE_HOME/teien/translations/HASH.pack, named for text.po's exact bytes.
std::filesystem::path PackCacheFile(const std::string& textPoBytes);
// Fills the header fields and entries of pack; false when there is no cache or it is damaged.
bool ReadPackCache(const std::filesystem::path& file, Pack& pack);
// Written atomically; false when it cannot be (the pack is then read from text.po next time).
bool WritePackCache(const std::filesystem::path& file, const Pack& pack);

} // namespace teien::translation
