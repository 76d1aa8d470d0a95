// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A translation pack: a folder named for its language ("en", "zh_CN") holding text.po, maybe
// pictures/ with replacements for the game's pictures under the same relative paths, and maybe
// one font file. Nothing in it changes the game; it changes only what is drawn and said.
#include "translation/PoFile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace teien::translation {

struct PackEntry {
    std::string source;           // msgid, the original text; kept only for a check
    std::string translation;      // msgstr; empty when not yet translated
    std::uint64_t sourceHash = 0; // of msgid, to tell whether the scenario still has that text
    bool fuzzy = false;
    int scenarioLine = 0; // its "#: datafile:N" reference; 0 when it has none
};

struct Pack {
    std::string language; // the folder's name
    std::filesystem::path folder;
    std::filesystem::path font;                         // the pack's own font file, or empty
    std::string scenarioKey;                            // the header's X-Teien-Scenario
    std::string headerLanguage;                         // the header's Language
    std::unordered_map<std::size_t, PackEntry> entries; // by msgctxt, the byte offset
    std::vector<std::string> unkeyed; // sources of entries whose msgctxt is no offset
    std::vector<PoProblem> problems;  // what gettext's library found wrong in text.po

    std::filesystem::path textFile() const { return folder / "text.po"; }
};

enum class PackUse {
    Play, // the entries as the player needs them, from the cache when text.po is unchanged
    Check // every source kept, and every entry's format checked by gettext's library
};

// Reads folder/text.po through libgettextpo. Nothing (and fault set) when text.po is missing,
// is a symbolic link or cannot be parsed. Checked, the pack's problems also name a charset
// other than UTF-8, an empty or repeated X-Teien-Scenario and a msgctxt on more than one entry.
std::optional<Pack> LoadPack(const std::filesystem::path& folder, std::string& fault,
                             PackUse use = PackUse::Play);

// Whether file, inside the pack's folder, is a regular file reached through no symbolic link:
// as with a pack imported from an archive, nothing of a pack lies outside it.
bool WithinPack(const std::filesystem::path& pack, const std::filesystem::path& file);

// Whether a file of a pack is named as a font: the pack's font is its first such regular file.
bool IsFontFile(const std::filesystem::path& file);

// The hash an entry's source is known by.
std::uint64_t SourceHash(std::string_view text);

// "en", "pt_BR", "zh-Hant", "sr@latin".
bool IsLanguageTag(const std::string& name);

} // namespace teien::translation
