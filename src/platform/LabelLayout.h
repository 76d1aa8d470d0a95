// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a label's text goes: its lines, where each character of them lies, and the band of
// readings over them. Painting, the look-up's pointer and its panel all place text by this.
#include "platform/Control.h"

#include <QFont>
#include <QRect>
#include <QString>
#include <vector>

namespace teien {

struct LabelRow {
    QString text;
    int start = 0; // index of its first character in the caption as drawn
    int top = 0;   // from the label's top, before the scale
};

struct LabelLayout {
    QFont font, rubyFont;
    QString text; // the caption as drawn: "\r\n" as "\n"
    std::vector<LabelRow> rows;
    int rubyHeight = 0; // the band over each row; 0 without readings
    int textHeight = 0; // a row's own height
    qreal scale = 1;    // below 1 where the rows with their readings would not fit otherwise

    // The row holding the character at index, or -1.
    int rowOf(int index) const;
    // The text from..to on the row where from lies, in the label's own unscaled coordinates
    // (the row's text only, not its band).
    QRect span(int from, int to) const;
    // The same in client coordinates, the scale applied.
    QRect clientSpan(const Control& label, int from, int to) const;
    // The index of the character at a point of the client area, or -1.
    int indexAt(const Control& label, int x, int y) const;
};

LabelLayout layOutLabel(const Control& label);

} // namespace teien
