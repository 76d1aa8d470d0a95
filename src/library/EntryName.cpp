// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/EntryName.h"

#include "platform/Sjis.h"

#include <QStringDecoder>

namespace teien::library {

namespace {

// Brings the names stored in an archive to UTF-8 and splits them into path components, refusing a
// name that is absolute, climbs with ".." or starts at a drive. A name must be UTF-8 before
// checkEntryName cuts it at each backslash byte, which in CP932 can be half of a character.
// printableName only replaces control characters for display.
bool isValidUtf8(std::string_view s) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() is lazy: only the conversion to QString reads the bytes.
    const QString decoded =
        decoder.decode(QByteArrayView(s.data(), static_cast<qsizetype>(s.size())));
    return !decoder.hasError();
}

bool isDriveLetter(std::string_view component) {
    return component.size() >= 2 && component[1] == ':' &&
           ((component[0] >= 'A' && component[0] <= 'Z') ||
            (component[0] >= 'a' && component[0] <= 'z'));
}

} // namespace

std::string decodeRawName(std::string_view raw) {
    if (isValidUtf8(raw)) return std::string(raw);
    return sjis::toUtf8(raw);
}

EntryName checkEntryName(std::string_view utf8) {
    EntryName out;
    if (utf8.empty()) {
        out.refusal = "has no name";
        return out;
    }
    // Tested before the split, which drops empty components and would turn "/a/b" into a and b.
    if (utf8.front() == '/' || utf8.front() == '\\') {
        out.refusal = "is an absolute path";
        return out;
    }
    std::size_t start = 0;
    while (start <= utf8.size()) {
        std::size_t end = utf8.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = utf8.size();
        const std::string_view component = utf8.substr(start, end - start);
        start = end + 1;
        // "a//./b/" gives a and b; "./" alone gives neither parts nor a refusal.
        if (component.empty() || component == ".") continue;
        if (component == "..") {
            out.refusal = "leaves the archive's folder (\"..\")";
            break;
        }
        // parts is still empty after a skipped ".", so "./C:/x" is refused too.
        if (out.parts.empty() && isDriveLetter(component)) {
            out.refusal = "names a drive";
            break;
        }
        out.parts.emplace_back(component);
    }
    if (!out.refusal.empty()) out.parts.clear();
    return out;
}

std::string printableName(std::string_view utf8) {
    std::string s(utf8);
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return s;
}

} // namespace teien::library
