#pragma once
// A translation pack: a folder named for its language ("en", "zh_CN") holding text.po, maybe
// pictures/ with replacements for the game's pictures under the same relative paths, and maybe
// one font file. Nothing in it changes the game; it changes only what is drawn and said.
#include "translation/PoErrors.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace teien::translation {

struct PackEntry {
    std::string source;      // msgid: the original text
    std::string translation; // msgstr; empty when not yet translated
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

// Reads folder/text.po through libgettextpo; with checkFormat, the library also checks every
// entry's format. Nothing (and fault set) when text.po is missing or cannot be parsed.
std::optional<Pack> LoadPack(const std::filesystem::path& folder, std::string& fault,
                             bool checkFormat = false);

// "en", "pt_BR", "zh-Hant", "sr@latin".
bool IsLanguageTag(const std::string& name);

} // namespace teien::translation
