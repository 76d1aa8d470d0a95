// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "translation/Pack.h"

#include "platform/Excerpt.h"
#include "platform/GameFolder.h"
#include "translation/PackCache.h"

#include <charconv>
#include <map>
#include <memory>
#include <regex>
#include <xxhash.h>

namespace teien::translation {

namespace {

// Loads a translation pack, a folder named after its language with a text.po and perhaps a font,
// into entries keyed by the numeric offset in each msgctxt. For play, LoadPack tries a cache first
// and parses text.po only on a miss, then writes the cache. For a check it always parses, keeps
// the source texts and gathers problems, including those of checkHeader. The small tests on paths,
// names and numbers decide what is accepted on the way.
std::optional<std::size_t> offsetOf(std::string_view s) {
    if (s.empty()) return std::nullopt;
    std::size_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole string must be the number: "120" gives 120, while "12a", "-5" and a value too
    // large for size_t give nothing. Leading zeros pass, so "007" and "7" are the same offset.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// The header's faults that gettext's library lets pass.
void checkHeader(const PoContents& po, const std::string& file, std::vector<PoProblem>& out) {
    // Lowered byte by byte, so positions found in this copy also fit po.fields[2], which the
    // message quotes as written.
    std::string type = po.fields[2];
    for (char& c : type)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    const auto at = type.find("charset=");
    if (at != std::string::npos) {
        // In "text/plain; charset=UTF-8" at is 12 and the value starts at 20. With no separator
        // after it, find_first_of gives npos and the huge count is cut at the string's end.
        const std::string charset = type.substr(at + 8, type.find_first_of("; \t", at) - at - 8);
        if (charset != "utf-8")
            out.push_back({file, 0,
                           "the charset is " +
                               Excerpt(po.fields[2].substr(at + 8, charset.size())) +
                               ": the player reads text.po only as UTF-8"});
    }
    if (po.fieldCounts[0] > 1)
        out.push_back({file, 0,
                       "X-Teien-Scenario is in the header " + std::to_string(po.fieldCounts[0]) +
                           " times: only the first counts"});
    else if (po.fieldCounts[0] == 1 && po.fields[0].empty())
        out.push_back({file, 0, "X-Teien-Scenario is empty: it names no scenario"});
}

} // namespace

// The first test compares paths as text only. The walk then looks at each part below pack without
// following links, so a linked folder on the way is refused as well as a linked file. A link at or
// above pack itself is not looked at. After the loop status belongs to the last part, which must
// be a regular file.
bool WithinPack(const std::filesystem::path& pack, const std::filesystem::path& file) {
    const std::filesystem::path relative = file.lexically_relative(pack);
    if (relative.empty() || *relative.begin() == "..") return false;
    std::filesystem::path at = pack;
    std::error_code ec;
    std::filesystem::file_status status;
    for (const auto& part : relative) {
        at /= part;
        status = std::filesystem::symlink_status(at, ec);
        if (ec || std::filesystem::is_symlink(status)) return false;
    }
    return std::filesystem::is_regular_file(status);
}

bool IsFontFile(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc" || ext == ".otc";
}

// The whole name must match: "pt_BR", "zh-Hant" and "sr@latin" pass, "PT" and "english" do not.
bool IsLanguageTag(const std::string& name) {
    static const std::regex tag("[a-z]{2,3}([_-][A-Za-z0-9]{2,8})*(@[a-z]+)?");
    return std::regex_match(name, tag);
}

// Taken over the raw bytes with no normalising, so a change of spacing or line ends counts as a
// change of text.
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
    // is_regular_file() above follows links, so a linked text.po gets this far and is refused
    // here.
    if (!WithinPack(folder, pack.textFile())) {
        fault = pack.textFile().string() + ": a symbolic link, not followed out of the pack";
        return std::nullopt;
    }
    // The first match wins, and directory order is unspecified, so a pack with several fonts may
    // use any of them. Linked fonts are passed over; a folder that cannot be listed gives no font.
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.symlink_status(ec).type() == std::filesystem::file_type::regular &&
            IsFontFile(e.path())) {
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
    // The order of these names fixes the indexes into po.fields and po.fieldCounts, here and in
    // checkHeader. On failure front() relies on at least one problem having been recorded.
    if (!ReadPoFile(pack.textFile(), {"X-Teien-Scenario", "Language", "Content-Type"},
                    use == PackUse::Check, po)) {
        fault = pack.textFile().string() + ": " + po.problems.front().message;
        return std::nullopt;
    }
    pack.scenarioKey = po.fields[0];
    pack.headerLanguage = po.fields[1];
    std::map<std::size_t, int> keyed; // the entries of each offset
    for (PoMessage& m : po.messages) {
        const auto offset = offsetOf(m.context);
        // An entry without a usable offset cannot be placed, so only its source text is kept, in
        // unkeyed.
        if (!offset) {
            pack.unkeyed.push_back(std::move(m.id));
            continue;
        }
        ++keyed[*offset];
        // Must come before the next statement, which may move m.id away. In play the source text
        // is dropped and this hash is all that stands for it.
        const std::uint64_t hash = SourceHash(m.id);
        // A later entry replaces an earlier one at the same offset, while keyed goes on counting:
        // two entries at 120 leave the second in place and a count of 2, reported below in a
        // check.
        pack.entries.insert_or_assign(
            *offset, PackEntry{use == PackUse::Check ? std::move(m.id) : std::string(),
                               std::move(m.text), hash, m.fuzzy, m.line});
    }
    // cache is still empty in a check, so only the other branch may write it. Problems found here
    // do not make the load fail.
    if (use == PackUse::Check) {
        pack.problems = std::move(po.checks);
        checkHeader(po, pack.textFile().string(), pack.problems);
        for (const auto& [offset, count] : keyed)
            if (count > 1)
                pack.problems.push_back({pack.textFile().string(), 0,
                                         "msgctxt \"" + std::to_string(offset) + "\" is on " +
                                             std::to_string(count) +
                                             " entries: only the last is used"});
    } else
        WritePackCache(cache, pack);
    return pack;
}

} // namespace teien::translation
