// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TextLayout.h"

#include "platform/TextWrap.h"

#include <QStringList>

namespace teien {

namespace {

constexpr QChar kSpace = QLatin1Char(' ');

struct Rows {
    const QFontMetrics& fm;
    int width;
    QRect clear;
    bool meets(int row) const {
        const int top = row * fm.height();
        return clear.isValid() && clear.left() < width && top <= clear.bottom() &&
               top + fm.height() > clear.top();
    }
    int widthOf(int row) const { return meets(row) ? std::max(clear.left(), 1) : width; }
    // Rows past this one are all of the whole width; -1 when every row is.
    int lastShort() const {
        if (!clear.isValid() || clear.left() >= width || fm.height() <= 0 || clear.bottom() < 0)
            return -1;
        return clear.bottom() / fm.height();
    }
};

// How much of rest its first line took. Breaking at spaces keeps every character but the blanks
// at the start and at the break, and joins words with one space whatever ran between them.
int taken(const QString& rest, const QString& line, bool words) {
    const int n = int(rest.size());
    int k = 0;
    const auto blanks = [&] {
        while (k < n && rest.at(k) == kSpace)
            ++k;
    };
    if (words) blanks();
    for (const QChar ch : line) {
        if (words && ch == kSpace)
            blanks();
        else
            ++k;
    }
    if (words) blanks();
    return std::min(k, n);
}

} // namespace

std::vector<QString> WrapAround(const QString& text, const QFontMetrics& fm, int width, bool words,
                                const QRect& clear) {
    const Rows rows{fm, width, clear};
    const int lastShort = rows.lastShort();
    if (lastShort < 0) return WrapLines(text, fm, width, words);
    std::vector<QString> out;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString rest = paragraph;
        bool done = false;
        // Row by row while the rows differ, then the rest of the paragraph at once.
        while (!done && int(out.size()) <= lastShort) {
            const std::vector<QString> lines =
                WrapLines(rest, fm, rows.widthOf(int(out.size())), words);
            out.push_back(lines.front());
            done = lines.size() == 1;
            rest = rest.mid(taken(rest, lines.front(), words));
        }
        if (done) continue;
        for (const QString& line : WrapLines(rest, fm, width, words))
            out.push_back(line);
    }
    return out;
}

std::vector<QString> WholeLines(const QString& text, const QFontMetrics& fm, QSize box, bool words,
                                const QRect& clear) {
    std::vector<QString> lines = WrapAround(text, fm, box.width(), words, clear);
    const int fit = fm.height() > 0 ? box.height() / fm.height() : 0;
    if (int(lines.size()) <= fit) return lines;
    lines.resize(std::size_t(fit));
    if (lines.empty()) return lines;
    // The player sees that the page goes on, never half a line.
    const QString ellipsis = QStringLiteral("…");
    const int width = Rows{fm, box.width(), clear}.widthOf(fit - 1);
    QString& last = lines.back();
    const QString whole = last;
    while (!last.isEmpty() && fm.horizontalAdvance(last + ellipsis) > width)
        last.chop(1);
    // Between words rather than in one, where the line has a space to cut at.
    if (words && last.size() < whole.size() && whole.at(last.size()) != kSpace) {
        const qsizetype space = last.lastIndexOf(kSpace);
        if (space > 0) last.truncate(space);
    }
    if (words)
        while (last.endsWith(kSpace))
            last.chop(1);
    last += ellipsis;
    return lines;
}

} // namespace teien
