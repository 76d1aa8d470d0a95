// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LabelLayout.h"

#include "platform/Render.h"
#include "platform/TextLayout.h"
#include "platform/TextWrap.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace teien {

namespace {
// Breaks a label's caption into rows and maps between character indexes and places on screen.
// layOutLabel() fills the rows, heights and scale once, and the other methods only read them.
// Indexes count UTF-16 units of the layout's text, not of the original caption. Rows and span()
// are unscaled and relative to the label; clientSpan() applies the scale and the label's position,
// and indexAt() undoes both.
constexpr int kSmallestRuby = 9;

QFont labelFont(const Control& c, int pixelSize) {
    QFont f(QString::fromStdString(c.font.family.empty() ? designFontFamily() : c.font.family));
    f.setPixelSize(pixelSize);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}
} // namespace

LabelLayout layOutLabel(const Control& c) {
    LabelLayout l;
    const int size = c.font.pixelSize > 0 ? c.font.pixelSize : 12;
    l.font = labelFont(c, size);
    l.text = QString::fromStdString(c.caption);
    // Done before wrapping, so a break counts as one: in "a\r\nb" the "b" has index 2.
    l.text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QFontMetrics fm(l.font);
    const QSize box(c.width, c.height);
    const std::vector<QString> lines =
        c.fitLines ? WholeLines(l.text, fm, box, c.wrapWords,
                                c.keepClear.translated(-QPoint(c.absLeft(), c.absTop())))
                   : WrapLines(l.text, fm, c.width, c.wrapWords);
    l.textHeight = fm.height();
    if (!c.ruby.empty()) {
        // Readings are half the text size but no smaller than the minimum: 24 gives 12, 12 gives
        // 9.
        l.rubyFont = labelFont(c, std::max(kSmallestRuby, size / 2));
        l.rubyHeight = QFontMetrics(l.rubyFont).height();
    }
    const int pitch = l.textHeight + l.rubyHeight;
    int at = 0, top = 0, used = 0;
    for (const QString& line : lines) {
        // A row is the caption's own text from where the last ended, past the break between.
        const int found = l.text.indexOf(line, at);
        // A row not found verbatim starts where the last one ended, so starts never run backwards.
        const int start = found >= 0 ? found : at;
        l.rows.push_back({line, start, top});
        at = start + int(line.size());
        top += pitch;
        // The empty row after a page's last line break takes no room.
        if (!line.trimmed().isEmpty()) used = top;
    }
    // With a pitch of 25, three rows use 75; in a height of 60 the scale is 0.8. Labels without
    // readings keep scale 1.
    if (l.rubyHeight > 0 && used > c.height) l.scale = qreal(c.height) / used;
    return l;
}

// A row's end counts as part of it unless the next row starts there. Rows "ab" and "cd" around a
// "\n" start at 0 and 3, so index 2 is in row 0; with no break between them it is in row 1.
int LabelLayout::rowOf(int index) const {
    for (std::size_t i = rows.size(); i-- > 0;)
        if (index >= rows[i].start && index <= rows[i].start + int(rows[i].text.size()))
            return index == rows[i].start + int(rows[i].text.size()) && i + 1 < rows.size() &&
                           rows[i + 1].start == index
                       ? int(i) + 1
                       : int(i);
    return -1;
}

QRect LabelLayout::span(int from, int to) const {
    const int r = rowOf(from);
    if (r < 0) return {};
    const LabelRow& row = rows[std::size_t(r)];
    const QFontMetrics fm(font);
    const int begin = from - row.start;
    // A range running past the row is cut at its end, and one that ends before it begins gets no
    // width.
    const int end = std::clamp(to - row.start, begin, int(row.text.size()));
    const int x = fm.horizontalAdvance(row.text.left(begin));
    const int w = fm.horizontalAdvance(row.text.mid(begin, end - begin));
    return QRect(x, row.top + rubyHeight, w, textHeight);
}

QRect LabelLayout::clientSpan(const Control& label, int from, int to) const {
    const QRect s = span(from, to);
    if (s.isNull()) return {};
    // Sizes round up, so scaling never shrinks a visible span to nothing.
    return QRect(label.absLeft() + int(std::floor(s.left() * scale)),
                 label.absTop() + int(std::floor(s.top() * scale)),
                 int(std::ceil(s.width() * scale)), int(std::ceil(s.height() * scale)));
}

int LabelLayout::indexAt(const Control& label, int x, int y) const {
    const qreal lx = (x - label.absLeft()) / scale, ly = (y - label.absTop()) / scale;
    if (lx < 0 || ly < 0 || x >= label.absLeft() + label.width ||
        y >= label.absTop() + label.height)
        return -1;
    const QFontMetrics fm(font);
    for (const LabelRow& row : rows) {
        // The band of readings belongs to its row, so pointing at a reading finds the character
        // below it.
        if (ly < row.top || ly >= row.top + rubyHeight + textHeight) continue;
        int left = 0;
        for (int i = 0; i < int(row.text.size());) {
            // A surrogate pair is stepped over whole, so the result never falls inside a
            // character.
            const int n = row.text.at(i).isHighSurrogate() ? 2 : 1;
            const int right = fm.horizontalAdvance(row.text.left(i + n));
            if (lx >= left && lx < right) return row.start + i;
            left = right;
            i += n;
        }
    }
    return -1;
}

} // namespace teien
