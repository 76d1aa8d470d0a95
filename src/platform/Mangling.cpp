// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Mangling.h"

#include "platform/Sjis.h"

#include <QString>
#include <algorithm>
#include <array>
#include <iconv.h>

namespace teien::mangling {

namespace {

// What Debian's unzip 6.0 writes for each byte 0x80..0xFF of a name from an MS-DOS host, read
// back from the disk after unzipping a ZIP whose names held every byte (the same under LC_ALL=C
// and C.UTF-8); 0 where the byte disappears. Bytes below 0x80 other than 0x5C stay (but for a
// last ";" and digits, which unzip drops as a VMS version).
constexpr std::array<unsigned char, 128> kUnzipDos = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0x00, 0xD6, 0xDC, 0xF8, 0xA3, 0xD8, 0xD7, 0x83,
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0xAE, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
    0xA6, 0xA6, 0xA6, 0xA6, 0xA6, 0xC1, 0xC2, 0xC0, 0xA9, 0xA6, 0xA6, 0x2B, 0x2B, 0xA2, 0xA5, 0x2B,
    0x2B, 0x2D, 0x2D, 0x2B, 0x2D, 0x2B, 0xE3, 0xC3, 0x2B, 0x2B, 0x2D, 0x2D, 0xA6, 0x2D, 0x2B, 0xA4,
    0xF0, 0xD0, 0xCA, 0xCB, 0xC8, 0x69, 0xCD, 0xCE, 0xCF, 0x2B, 0x2B, 0xA6, 0x5F, 0xA6, 0xCC, 0xAF,
    0xD3, 0xDF, 0xD4, 0xD2, 0xF5, 0xD5, 0xB5, 0xFE, 0xDE, 0xDA, 0xDB, 0xD9, 0xFD, 0xDD, 0xAF, 0xB4,
    0xAD, 0xB1, 0x3D, 0xBE, 0xB6, 0xA7, 0xF7, 0xB8, 0xB0, 0xA8, 0xB7, 0xB9, 0xB3, 0xB2, 0xA6, 0xA0,
};

using ByteTable = std::array<std::string, 256>;

// Each byte of a single-byte code page as UTF-8; a byte the code page leaves undefined becomes
// the code point of the same number, as the tools that read names this way write it.
ByteTable utf8Table(const char* codePage) {
    ByteTable t;
    iconv_t cd = iconv_open("UTF-8", codePage);
    for (int b = 0; b < 256; ++b) {
        char in = static_cast<char>(b);
        char out[8];
        char* src = &in;
        char* dst = out;
        std::size_t inLeft = 1, outLeft = sizeof out;
        if (cd != reinterpret_cast<iconv_t>(-1) &&
            iconv(cd, &src, &inLeft, &dst, &outLeft) != static_cast<std::size_t>(-1))
            t[b].assign(out, static_cast<std::size_t>(dst - out));
        else
            t[b] = QString(QChar(b)).toUtf8().toStdString();
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    return t;
}

const ByteTable& cp437() {
    static const ByteTable t = utf8Table("CP437");
    return t;
}

const ByteTable& cp1252() {
    static const ByteTable t = utf8Table("CP1252");
    return t;
}

ByteTable byteTable(bool lower) {
    ByteTable t;
    for (int b = 0; b < 256; ++b)
        t[b] = std::string(1, static_cast<char>(lower && b >= 'A' && b <= 'Z' ? b + 32 : b));
    return t;
}

const ByteTable& bytes() {
    static const ByteTable t = byteTable(false);
    return t;
}

const ByteTable& lowered() {
    static const ByteTable t = byteTable(true);
    return t;
}

bool isUpper(unsigned char b) {
    return b >= 'A' && b <= 'Z';
}

bool isLower(unsigned char b) {
    return b >= 'a' && b <= 'z';
}

// Builds one form character by character: a character's bytes map one by one, and only a
// single-byte ASCII letter of the game's name keeps its case free.
template <typename MapByte> Form build(Kind kind, std::string_view name, MapByte map) {
    Form f{kind, {}, {}};
    for (std::size_t i = 0; i < name.size();) {
        const auto lead = static_cast<unsigned char>(name[i]);
        const std::size_t len = sjis::isLeadByte(lead) && i + 1 < name.size() ? 2 : 1;
        const bool letter = len == 1 && (isUpper(lead) || isLower(lead));
        for (std::size_t k = 0; k < len; ++k) {
            const std::string out = map(static_cast<unsigned char>(name[i + k]));
            f.bytes += out;
            f.foldable.insert(f.foldable.end(), out.size(), letter);
        }
        i += len;
    }
    return f;
}

std::string byte(unsigned char b) {
    return bytes()[b];
}

} // namespace

Form formOf(Kind kind, std::string_view component) {
    auto unzip = [](bool split) {
        return [split](unsigned char b) -> std::string {
            if (b == '\\') return split ? "/" : "\\";
            if (b < 0x80) return byte(b);
            const unsigned char m = kUnzipDos[b - 0x80];
            return m ? byte(m) : std::string();
        };
    };
    auto split = [](const ByteTable& t) {
        return [&t](unsigned char b) { return b == '\\' ? std::string("/") : t[b]; };
    };
    switch (kind) {
    case Kind::Unzip:
        return build(kind, component, unzip(false));
    case Kind::UnzipSplit:
        return build(kind, component, unzip(true));
    case Kind::Cp437:
        return build(kind, component, [](unsigned char b) { return cp437()[b]; });
    case Kind::Cp1252:
        return build(kind, component, split(cp1252()));
    case Kind::LhasaSplit:
        return build(kind, component, split(bytes()));
    case Kind::LhasaLowered:
        return build(kind, component, [](unsigned char b) { return lowered()[b]; });
    case Kind::LhasaSplitLowered:
        return build(kind, component, split(lowered()));
    case Kind::LhasaTail:
    case Kind::LhasaTailLowered: {
        Form f =
            formOf(kind == Kind::LhasaTail ? Kind::LhasaSplit : Kind::LhasaSplitLowered, component);
        const std::size_t cut = f.bytes.rfind('/') + 1; // 0 without a separator
        f.kind = kind;
        f.bytes.erase(0, cut);
        f.foldable.erase(f.foldable.begin(), f.foldable.begin() + static_cast<long>(cut));
        return f;
    }
    }
    return {kind, {}, {}};
}

std::vector<Form> forms(std::string_view component) {
    const bool hasLower = std::any_of(component.begin(), component.end(), [](char c) {
        return isLower(static_cast<unsigned char>(c));
    });
    // Forms that fold to the name itself or to an earlier form add nothing.
    auto same = [](const Form& a, const Form& b) {
        return a.bytes.size() == b.bytes.size() && matchesAt(a, 0, b.bytes);
    };
    const Form itself = build(Kind::Unzip, component, [](unsigned char b) { return bytes()[b]; });
    std::vector<Form> out;
    for (Kind kind : kKinds) {
        const bool lowers = kind == Kind::LhasaLowered || kind == Kind::LhasaSplitLowered ||
                            kind == Kind::LhasaTailLowered;
        if (lowers && hasLower) continue;
        Form f = formOf(kind, component);
        bool seen = same(f, itself);
        for (const Form& o : out)
            seen = seen || same(f, o);
        if (!seen) out.push_back(std::move(f));
    }
    return out;
}

bool matchesAt(const Form& form, std::size_t at, std::string_view name) {
    const std::size_t end = at + name.size();
    if (end > form.bytes.size() || (end < form.bytes.size() && form.bytes[end] != '/'))
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto want = static_cast<unsigned char>(form.bytes[at + i]);
        const auto got = static_cast<unsigned char>(name[i]);
        if (want == got) continue;
        if (!form.foldable[at + i] || (want | 0x20) != (got | 0x20) || !isLower(want | 0x20))
            return false;
    }
    return true;
}

const char* toolOf(Kind kind) {
    switch (kind) {
    case Kind::Unzip:
    case Kind::UnzipSplit:
    case Kind::Cp437:
        return "an unzip tool";
    case Kind::Cp1252:
        return "an archive tool";
    case Kind::LhasaSplit:
    case Kind::LhasaTail:
    case Kind::LhasaLowered:
    case Kind::LhasaSplitLowered:
    case Kind::LhasaTailLowered:
        return "an LZH tool";
    }
    return "an archive tool";
}

std::string shownBytes(std::string_view bytes) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        std::size_t len = 1;
        if (b >= 0xF0)
            len = 4;
        else if (b >= 0xE0)
            len = 3;
        else if (b >= 0xC0)
            len = 2;
        // A sequence is shown when it decodes and encodes back to itself.
        const std::string_view seq = bytes.substr(i, len);
        if ((b < 0x80 && b != '\\') ||
            (len > 1 &&
             QString::fromUtf8(seq.data(), static_cast<qsizetype>(seq.size())).toStdString() ==
                 seq)) {
            out.append(seq);
            i += seq.size();
        } else {
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 15];
            ++i;
        }
    }
    return out;
}

} // namespace teien::mangling
