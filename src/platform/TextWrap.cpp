// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TextWrap.h"

#include <QStringList>

namespace teien {

namespace {

// Characters from start that fit in width; at least one.
int fitting(const QString& s, int start, int end, const QFontMetrics& fm, int width) {
    int used = 0, i = start;
    while (i < end) {
        const int w = fm.horizontalAdvance(s.at(i));
        if (used + w > width && i > start) break;
        used += w;
        ++i;
    }
    return i - start;
}

void byCharacter(const QString& p, const QFontMetrics& fm, int width, std::vector<QString>& out) {
    int start = 0;
    do {
        const int n = fitting(p, start, int(p.size()), fm, width);
        out.push_back(p.mid(start, n));
        start += n;
    } while (start < p.size());
}

void wordByWord(const QString& p, const QFontMetrics& fm, int width, std::vector<QString>& out) {
    QString line;
    int i = 0;
    const int n = int(p.size());
    while (i < n) {
        int end = i;
        while (end < n && p.at(end) != ' ')
            ++end;
        const QString word = p.mid(i, end - i);
        const QString joined = line.isEmpty() ? word : line + ' ' + word;
        if (fm.horizontalAdvance(joined) <= width) {
            line = joined;
        } else {
            if (!line.isEmpty()) out.push_back(line);
            line.clear();
            // A word wider than the line is broken where it must be.
            int at = 0;
            while (fm.horizontalAdvance(word.mid(at)) > width) {
                const int k = fitting(word, at, int(word.size()), fm, width);
                out.push_back(word.mid(at, k));
                at += k;
            }
            line = word.mid(at);
        }
        i = end;
        while (i < n && p.at(i) == ' ')
            ++i;
    }
    out.push_back(line);
}

} // namespace

std::vector<QString> WrapLines(const QString& text, const QFontMetrics& fm, int width, bool words) {
    std::vector<QString> out;
    for (const QString& paragraph : text.split('\n')) {
        if (words)
            wordByWord(paragraph, fm, width, out);
        else
            byCharacter(paragraph, fm, width, out);
    }
    return out;
}

} // namespace teien
