// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TextWrap.h"

#include <QStringList>

namespace teien {

namespace {

class FontWidths : public TextWidths {
  public:
    explicit FontWidths(const QFontMetrics& fm) : fm_(fm) {}
    int run(const QString& text) const override { return fm_.horizontalAdvance(text); }
    int character(QChar c) const override { return fm_.horizontalAdvance(c); }

  private:
    const QFontMetrics& fm_;
};

// Characters from start that fit in width, given each one's width; at least one.
int fitting(const std::vector<int>& advances, int start, int width) {
    int used = 0, i = start;
    const int end = int(advances.size());
    while (i < end) {
        if (used + advances[std::size_t(i)] > width && i > start) break;
        used += advances[std::size_t(i)];
        ++i;
    }
    return i - start;
}

std::vector<int> advancesOf(const QString& s, const TextWidths& widths) {
    std::vector<int> out(std::size_t(s.size()));
    for (qsizetype i = 0; i < s.size(); ++i)
        out[std::size_t(i)] = widths.character(s.at(i));
    return out;
}

// A word wider than the line, broken where it must be; its last piece starts the next line.
// The rest of the word is measured as drawn only once its characters add up to no more than two
// lines: before that it cannot fit, and a long word is not measured again for every line.
QString breakWord(const QString& word, const TextWidths& widths, int width,
                  std::vector<QString>& out) {
    const std::vector<int> advances = advancesOf(word, widths);
    qint64 rest = 0;
    for (const int a : advances)
        rest += a;
    int at = 0;
    while (at < word.size() && (rest > 2 * qint64(width) || widths.run(word.mid(at)) > width)) {
        const int k = fitting(advances, at, width);
        out.push_back(word.mid(at, k));
        for (int i = at; i < at + k; ++i)
            rest -= advances[std::size_t(i)];
        at += k;
    }
    return word.mid(at);
}

void byCharacter(const QString& p, const TextWidths& widths, int width, std::vector<QString>& out) {
    const std::vector<int> advances = advancesOf(p, widths);
    int start = 0;
    do {
        const int n = fitting(advances, start, width);
        out.push_back(p.mid(start, n));
        start += n;
    } while (start < p.size());
}

void wordByWord(const QString& p, const TextWidths& widths, int width, std::vector<QString>& out) {
    QString line;
    int i = 0;
    const int n = int(p.size());
    while (i < n) {
        int end = i;
        while (end < n && p.at(end) != ' ')
            ++end;
        const QString word = p.mid(i, end - i);
        const QString joined = line.isEmpty() ? word : line + ' ' + word;
        if (widths.run(joined) <= width) {
            line = joined;
        } else {
            if (!line.isEmpty()) out.push_back(line);
            line = breakWord(word, widths, width, out);
        }
        i = end;
        while (i < n && p.at(i) == ' ')
            ++i;
    }
    out.push_back(line);
}

} // namespace

std::vector<QString> WrapLines(const QString& text, const TextWidths& widths, int width,
                               bool words) {
    std::vector<QString> out;
    for (const QString& paragraph : text.split('\n')) {
        if (words)
            wordByWord(paragraph, widths, width, out);
        else
            byCharacter(paragraph, widths, width, out);
    }
    return out;
}

std::vector<QString> WrapLines(const QString& text, const QFontMetrics& fm, int width, bool words) {
    return WrapLines(text, FontWidths(fm), width, words);
}

} // namespace teien
