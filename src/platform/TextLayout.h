// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text of our own laid out in a label: its rows kept short of a corner something is drawn over
// (the advance arrow over the text window), and cut at its last whole line.
#include <QFontMetrics>
#include <QRect>
#include <QString>
#include <vector>

namespace teien {

// The lines text breaks into as WrapLines breaks them in width, except that each row (fm.height()
// high, from the top) that meets clear, in the box's own coordinates, ends at clear's left edge.
std::vector<QString> WrapAround(const QString& text, const QFontMetrics& fm, int width, bool words,
                                const QRect& clear);

// The lines of WrapAround that fit whole in height; when some do not, the last one shown ends in
// an ellipsis, within its row.
std::vector<QString> WholeLines(const QString& text, const QFontMetrics& fm, QSize box, bool words,
                                const QRect& clear);

} // namespace teien
