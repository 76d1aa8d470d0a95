// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a label's text breaks into lines: by character, blanks included, as the old labels did
// with Japanese text, or at spaces for languages written with them.
#include <QFontMetrics>
#include <QString>
#include <vector>

namespace teien {

// How wide text is drawn: all the wrap asks of a font.
class TextWidths {
  public:
    virtual ~TextWidths() = default;
    virtual int run(const QString& text) const = 0; // a run of text, shaped as it is drawn
    virtual int character(QChar c) const = 0;       // one character alone
};

// Each "\n" starts a paragraph, and each paragraph gives at least one line. A word wider than
// the whole width is broken by character.
std::vector<QString> WrapLines(const QString& text, const TextWidths& widths, int width,
                               bool words);
// The same in a font.
std::vector<QString> WrapLines(const QString& text, const QFontMetrics& fm, int width, bool words);

} // namespace teien
