// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "translation/Pack.h"

#include "platform/GameFolder.h"
#include "translation/PackCache.h"

#include <charconv>
#include <memory>
#include <regex>
#include <xxhash.h>

namespace teien::translation {

namespace {

bool isFontFile(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc" || ext == ".otc";
}

std::optional<std::size_t> offsetOf(std::string_view s) {
    if (s.empty()) return std::nullopt;
    std::size_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

} // namespace

bool IsLanguageTag(const std::string& name) {
    static const std::regex tag("[a-z]{2,3}([_-][A-Za-z0-9]{2,8})*(@[a-z]+)?");
    return std::regex_match(name, tag);
}

std::uint64_t SourceHash(std::string_view text) {
    return XXH3_64bits(text.data(), text.size());
}

std::optional<Pack> LoadPack(const std::filesystem::path& folder, std::string& fault, PackUse use) {
    Pack pack;
    pack.folder = folder;
    pack.language = folder.filename().string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(pack.textFile(), ec)) {
        fault = "no text.po in " + folder.string();
        return std::nullopt;
    }
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.is_regular_file(ec) && isFontFile(e.path())) {
            pack.font = e.path();
            break;
        }

    std::filesystem::path cache;
    if (use == PackUse::Play) {
        try {
            cache = PackCacheFile(readFileBytes(pack.textFile()));
        } catch (const std::system_error& e) {
            fault = pack.textFile().string() + ": " + e.code().message();
            return std::nullopt;
        }
        if (ReadPackCache(cache, pack)) return pack;
    }

    PoContents po;
    if (!ReadPoFile(pack.textFile(), {"X-Teien-Scenario", "Language"}, use == PackUse::Check, po)) {
        fault = pack.textFile().string() + ": " + po.problems.front().message;
        return std::nullopt;
    }
    pack.scenarioKey = po.fields[0];
    pack.headerLanguage = po.fields[1];
    for (PoMessage& m : po.messages) {
        const auto offset = offsetOf(m.context);
        if (!offset) {
            pack.unkeyed.push_back(std::move(m.id));
            continue;
        }
        const std::uint64_t hash = SourceHash(m.id);
        pack.entries.insert_or_assign(
            *offset, PackEntry{use == PackUse::Check ? std::move(m.id) : std::string(),
                               std::move(m.text), hash, m.fuzzy, m.line});
    }
    if (use == PackUse::Check)
        pack.problems = std::move(po.checks);
    else
        WritePackCache(cache, pack);
    return pack;
}

} // namespace teien::translation
