// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "translation/Pack.h"

#include "platform/GameFolder.h"
#include "translation/PackCache.h"

#include <charconv>
#include <cstdlib>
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

std::optional<std::size_t> offsetOf(const char* context) {
    if (!context || !*context) return std::nullopt;
    const std::string_view s(context);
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

    PoErrors errors;
    const std::unique_ptr<std::remove_pointer_t<po_file_t>, void (*)(po_file_t)> file(
        po_file_read(pack.textFile().c_str(), errors.handler()), po_file_free);
    if (!file || errors.failed()) {
        fault = pack.textFile().string() + ": " +
                (errors.problems().empty() ? std::string("cannot be read")
                                           : errors.problems().front().message);
        return std::nullopt;
    }
    if (const char* header = po_file_domain_header(file.get(), nullptr)) {
        const auto field = [header](const char* name) {
            char* value = po_header_field(header, name);
            std::string out = value ? value : "";
            std::free(value);
            return out;
        };
        pack.scenarioKey = field("X-Teien-Scenario");
        pack.headerLanguage = field("Language");
    }
    po_message_iterator_t it = po_message_iterator(file.get(), nullptr);
    while (po_message_t m = po_next_message(it)) {
        const char* id = po_message_msgid(m);
        if (po_message_is_obsolete(m) || !id || !*id) continue;
        int line = 0;
        for (int i = 0; po_filepos_t pos = po_message_filepos(m, i); ++i)
            if (std::string_view(po_filepos_file(pos)) == "datafile") {
                line = int(po_filepos_start_line(pos));
                break;
            }
        const auto offset = offsetOf(po_message_msgctxt(m));
        if (!offset) {
            pack.unkeyed.emplace_back(id);
            continue;
        }
        pack.entries.insert_or_assign(*offset, PackEntry{use == PackUse::Check ? id : "",
                                                         po_message_msgstr(m), SourceHash(id),
                                                         po_message_is_fuzzy(m) != 0, line});
    }
    po_message_iterator_free(it);
    if (use == PackUse::Check) {
        PoErrors checks;
        po_file_check_all(file.get(), checks.handler());
        pack.problems = checks.problems();
    } else {
        WritePackCache(cache, pack);
    }
    return pack;
}

} // namespace teien::translation
