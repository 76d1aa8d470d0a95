// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Block transfers between pictures, as the old drawing calls did them: plain copies, stretching
// by nearest neighbour (no smoothing), clipped to the destination. They allocate nothing, so a
// frame drawn with them costs no memory.
#include <QImage>

namespace teien {

// Copies the source rectangle scaled to the destination rectangle. A width or height of zero or
// less draws nothing; source pixels outside the source picture draw black.
void stretchBlt(QImage& dst, int x, int y, int w, int h, const QImage& src, int sx, int sy, int sw,
                int sh);
// Copies a rectangle of the source unscaled.
void bitBlt(QImage& dst, int x, int y, int w, int h, const QImage& src, int sx, int sy);
// Fills a rectangle of the destination with black.
void fillBlack(QImage& dst, int x, int y, int w, int h);

} // namespace teien
