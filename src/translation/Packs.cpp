// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "translation/Packs.h"

#include "library/UserFolders.h"
#include "platform/GameFolder.h"
#include "platform/SmallFile.h"
#include "translation/Pack.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace teien::translation {

namespace {

// Gathers the packs open to a game, picks one for the player's languages and remembers the choice
// for each game. FindPacks calls addFrom on one folder after another; a language already in the
// list is not added again, so the order of the calls is the order of precedence. Each folder's
// finds are sorted first, since a directory is listed in no set order and PickLanguage takes the
// first match. ChosenLanguage and KeepLanguage share one text file, parsed by readChoices.
void addFrom(const std::filesystem::path& dir, std::vector<PackPlace>& out) {
    std::error_code ec;
    std::vector<PackPlace> found;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        if (IsLanguageTag(name) && std::filesystem::is_regular_file(e.path() / "text.po", ec))
            found.push_back({name, e.path()});
    }
    std::sort(found.begin(), found.end(),
              [](const PackPlace& a, const PackPlace& b) { return a.language < b.language; });
    for (PackPlace& p : found)
        if (std::none_of(out.begin(), out.end(),
                         [&](const PackPlace& o) { return o.language == p.language; }))
            out.push_back(std::move(p));
}

// "en-US" and "en_US" name the same; case does not matter.
std::string normal(std::string tag) {
    // "zh-Hant" becomes "zh_hant". The cast matters because tolower is undefined for negative char
    // values.
    for (char& c : tag)
        c = c == '-' ? '_' : char(std::tolower(static_cast<unsigned char>(c)));
    return tag;
}

// Expects a tag already through normal, as "-" does not end the base here: "pt_br" gives "pt",
// "sr@latin" gives "sr", and "en" stays whole.
std::string base(const std::string& tag) {
    return tag.substr(0, tag.find_first_of("_@"));
}

// An unreadable file counts as no choices. A line with no "=" or nothing before it is skipped, and
// the last line of a repeated key wins.
std::map<std::string, std::string> readChoices(const std::filesystem::path& file) {
    std::map<std::string, std::string> out;
    std::string bytes;
    try {
        bytes = readSmallFile(file);
    } catch (const std::system_error&) {
        return out;
    }
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
        const auto eq = line.find('=');
        if (eq != std::string::npos && eq > 0) out[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return out;
}

} // namespace

std::vector<PackPlace> FindPacks(const std::filesystem::path& game, const std::string& key,
                                 const std::filesystem::path& userPacks,
                                 const std::filesystem::path& given) {
    std::vector<PackPlace> out;
    std::error_code ec;
    if (!given.empty() && std::filesystem::is_regular_file(given / "text.po", ec)) {
        // A path with a trailing slash has an empty filename: for "packs/en/" the parent,
        // "packs/en", gives the name "en".
        const std::filesystem::path named = given.filename().empty() ? given.parent_path() : given;
        out.push_back({named.filename().string(), given});
    }
    addFrom(game / "translations", out);
    // With an empty key, userPacks / key would be userPacks itself, whose folders are keys and not
    // languages.
    if (!key.empty() && !userPacks.empty()) addFrom(userPacks / key, out);
    return out;
}

std::string PickLanguage(const std::vector<PackPlace>& packs,
                         const std::vector<std::string>& wanted) {
    for (const std::string& w : wanted) {
        const std::string want = normal(w);
        // Japanese ends the search, so "ja", "en" gives the original even when there is an English
        // pack.
        if (base(want) == "ja") return "";
        for (const PackPlace& p : packs)
            if (normal(p.language) == want) return p.language;
        // Tried before the next wanted language: with packs "en" and "fr", the wishes "en-US",
        // "fr" give "en".
        for (const PackPlace& p : packs)
            if (base(normal(p.language)) == base(want)) return p.language;
    }
    return "";
}

std::filesystem::path languagesFile() {
    return library::configDir() / "languages.conf";
}

std::optional<std::string> ChosenLanguage(const std::filesystem::path& file,
                                          const std::string& key) {
    const auto choices = readChoices(file);
    const auto it = choices.find(key);
    if (it == choices.end()) return std::nullopt;
    // A line with nothing after "=" also reads as the original.
    return it->second == "original" ? std::string() : it->second;
}

bool KeepLanguage(const std::filesystem::path& file, const std::string& key,
                  const std::string& language) {
    // These would not survive readChoices: a "=" in the key moves the split, a newline starts
    // another line, and an empty key is skipped.
    if (key.empty() || key.find_first_of("=\n") != std::string::npos ||
        language.find('\n') != std::string::npos)
        return false;
    auto choices = readChoices(file);
    choices[key] = language.empty() ? "original" : language;
    std::string bytes;
    for (const auto& [k, v] : choices)
        bytes += k + "=" + v + "\n";
    try {
        std::filesystem::create_directories(file.parent_path());
        writeFileAtomically(file, bytes);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace teien::translation
