// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a game's translation packs are found, which one a player gets at the first start, and
// the language each game was last played in.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace teien::translation {

struct PackPlace {
    std::string language; // "en"
    std::filesystem::path folder;
};

// The pack given on the command line, then GAME/translations/LANG/, then
// userPacks/KEY/LANG/ ($XDG_DATA_HOME/teien/translations); the first of each language wins.
// Only folders named as a language and holding a text.po count.
std::vector<PackPlace> FindPacks(const std::filesystem::path& game, const std::string& key,
                                 const std::filesystem::path& userPacks,
                                 const std::filesystem::path& given = {});

// The pack for a player who reads these languages, most wanted first ("en-US", "en"): an exact
// match, else one of the same language; "" (the original) when Japanese comes first or none
// matches.
std::string PickLanguage(const std::vector<PackPlace>& packs,
                         const std::vector<std::string>& wanted);

// $XDG_CONFIG_HOME/teien/languages.conf: "KEY=LANG" lines, "original" for the original.
std::filesystem::path languagesFile();
// The language the game was last played in ("" the original); nothing before the first start.
std::optional<std::string> ChosenLanguage(const std::filesystem::path& file,
                                          const std::string& key);
// Written atomically; false when it cannot be.
bool KeepLanguage(const std::filesystem::path& file, const std::string& key,
                  const std::string& language);

} // namespace teien::translation
