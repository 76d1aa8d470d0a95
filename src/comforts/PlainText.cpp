// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "comforts/PlainText.h"

#include <vector>

namespace teien::comforts {

namespace {
// Reduces a page to its bare lines in two passes. PlainText first cuts the bytes into raw lines at
// line breaks and at runs of wide spaces, then trims each with trimmed, drops those left empty and
// joins the rest. The wide space is matched as its three UTF-8 bytes, and other characters pass
// through byte by byte unchanged.
const std::string kIdeographicSpace = "\xE3\x80\x80";

// Sets width only when it returns true. compare stops at the end of the string, so a cut-off tail
// simply does not match.
bool isSpaceAt(const std::string& s, std::size_t i, std::size_t& width) {
    if (s[i] == ' ' || s[i] == '\t') {
        width = 1;
        return true;
    }
    if (s.compare(i, 3, kIdeographicSpace) == 0) {
        width = 3;
        return true;
    }
    return false;
}

std::string trimmed(const std::string& line) {
    std::size_t start = 0, width = 0;
    while (start < line.size() && isSpaceAt(line, start, width))
        start += width;
    std::size_t end = line.size();
    for (;;) {
        if (end > start && (line[end - 1] == ' ' || line[end - 1] == '\t')) {
            --end;
        } else if (end >= start + 3 && line.compare(end - 3, 3, kIdeographicSpace) == 0) {
            // The test for start + 3 keeps end from passing start when the line is nothing but
            // spaces.
            end -= 3;
        } else {
            break;
        }
    }
    return line.substr(start, end - start);
}
} // namespace

std::string PlainText(const std::string& utf8) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < utf8.size();) {
        if (utf8[i] == '\r' || utf8[i] == '\n') {
            // A CR LF pair counts as one break, a lone CR or LF as one each.
            i += utf8.compare(i, 2, "\r\n") == 0 ? 2 : 1;
            lines.emplace_back();
        } else if (utf8.compare(i, 6, kIdeographicSpace + kIdeographicSpace) == 0) {
            // Takes the whole run, so three spaces make one break. A single one is copied as text
            // below.
            while (utf8.compare(i, 3, kIdeographicSpace) == 0)
                i += 3;
            lines.emplace_back();
        } else {
            lines.back() += utf8[i++];
        }
    }
    std::string out;
    for (const auto& line : lines) {
        const std::string t = trimmed(line);
        if (t.empty()) continue;
        out += t + "\n";
    }
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

} // namespace teien::comforts
