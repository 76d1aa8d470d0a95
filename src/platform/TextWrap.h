// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a label's text breaks into lines: by character, blanks included, as the old labels did
// with Japanese text, or at spaces for languages written with them.
#include <QFontMetrics>
#include <QString>
#include <vector>

namespace teien {

// Each "\n" starts a paragraph, and each paragraph gives at least one line. A word wider than
// the whole width is broken by character.
std::vector<QString> WrapLines(const QString& text, const QFontMetrics& fm, int width, bool words);

} // namespace teien
