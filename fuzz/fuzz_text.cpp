// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The two reading rules: lines, and fields read as text, numbers or flags.
#include "platform/TextFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace teien;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    LineReader lines(bytes);
    std::size_t total = 0, count = 0;
    while (!lines.atEnd()) {
        const std::size_t before = lines.position();
        total += lines.readLine().size();
        ++count;
        if (lines.position() <= before) std::abort(); // no progress: a reader would hang
    }
    // Every byte is in a line or a line end (at most two bytes each).
    if (total > bytes.size() || total + 2 * count < bytes.size()) std::abort();
    try {
        lines.readLine();
        std::abort(); // a read past the end must fail
    } catch (const ReadError&) {
    }

    // The first byte picks how each field is read, so numbers, flags and text interleave.
    const std::uint8_t pick = size ? data[0] : 0;
    FieldReader fields(bytes);
    for (int i = 0; !fields.atEnd(); ++i) {
        const int line = fields.line();
        try {
            switch ((pick >> (2 * (i % 4))) & 3) {
            case 0: {
                const auto v = fields.readNumber(-32768, 32767);
                if (v < -32768 || v > 32767) std::abort();
                break;
            }
            case 1:
                fields.readNumber(0, 255);
                break;
            case 2:
                fields.readFlag();
                break;
            default:
                fields.readField();
            }
        } catch (const ReadError&) {
        }
        if (fields.line() < line) std::abort();
        if (i > static_cast<int>(size) + 1) std::abort(); // a field always consumes bytes
    }
    double v = 0;
    parseLeadingNumber(bytes, v);
    return 0;
}
