// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "translation/ScriptText.h"

#include "platform/Sjis.h"
#include "platform/TextFile.h"

namespace teien::translation {

namespace {
bool blank(const std::string& utf8) {
    // ASCII blanks and the ideographic space pad the old text window's lines.
    std::size_t i = 0;
    while (i < utf8.size()) {
        if (utf8[i] == ' ' || utf8[i] == '\t' || utf8[i] == '\n')
            ++i;
        else if (utf8.compare(i, 3, "\u3000") == 0)
            i += 3;
        else
            return false;
    }
    return true;
}
} // namespace

std::vector<ScriptEntry> ScriptEntries(const std::string& bytes) {
    std::vector<ScriptEntry> out;
    LineReader in(bytes);
    ScriptEntry page;
    bool inPage = false;
    int line = 0;
    const auto endPage = [&] {
        if (inPage && !blank(page.text)) out.push_back(page);
        inPage = false;
    };
    while (!in.atEnd()) {
        const std::size_t at = in.position();
        const std::string l = in.readLine();
        ++line;
        if (l.empty() || l[0] != '.') {
            if (!inPage) {
                page = {ScriptEntry::Kind::Page, at, line, {}};
                inPage = true;
            } else {
                page.text += '\n';
            }
            page.text += sjis::toUtf8(l);
            continue;
        }
        endPage();
        if (l.size() < 2 || l[1] != 's') continue;
        // A choice: its target, its caption, the other target and caption, and its end.
        for (int i = 0; i < 5 && !in.atEnd(); ++i) {
            const std::size_t captionAt = in.position();
            const std::string caption = in.readLine();
            ++line;
            if (i % 2 == 1 && !blank(sjis::toUtf8(caption)))
                out.push_back({ScriptEntry::Kind::Caption, captionAt, line, sjis::toUtf8(caption)});
        }
    }
    endPage();
    return out;
}

} // namespace teien::translation
