// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Sjis.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace teien::sjis {

std::size_t charOffset(std::string_view s, std::size_t n) {
    std::size_t i = 0;
    while (n > 0 && i < s.size()) {
        i += (isLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ? 2 : 1;
        --n;
    }
    return i;
}

namespace {

// Converts with iconv, replacing each sequence it cannot take with `bad`.
std::string convert(const char* to, const char* from, std::string_view in, std::string_view bad,
                    bool* ok = nullptr) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv cannot convert CP932");
    std::string out;
    out.reserve(in.size() * 3 / 2 + 8);
    char* src = const_cast<char*>(in.data());
    std::size_t left = in.size();
    char buf[512];
    if (ok) *ok = true;
    while (left > 0) {
        char* dst = buf;
        std::size_t room = sizeof buf;
        std::size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buf, static_cast<std::size_t>(dst - buf));
        if (r == static_cast<std::size_t>(-1)) {
            if (errno == E2BIG) continue;
            if (ok) *ok = false;
            out.append(bad);
            // Skip one byte, or the whole character when it is a complete but unmappable pair.
            ++src;
            --left;
        }
    }
    iconv_close(cd);
    return out;
}

} // namespace

std::string toUtf8(std::string_view cp932) {
    return convert("UTF-8", "CP932", cp932, "\xEF\xBF\xBD");
}

std::string fromUtf8(std::string_view utf8) {
    return convert("CP932", "UTF-8", utf8, "?");
}

bool isValid(std::string_view cp932) {
    bool ok = true;
    convert("UTF-8", "CP932", cp932, "", &ok);
    return ok;
}

} // namespace teien::sjis
