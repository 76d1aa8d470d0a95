// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Blit.h"

#include <algorithm>
#include <cstdint>

namespace teien {

namespace {

constexpr QRgb kBlack = 0xFF000000;

// Pictures are kept as 32-bit pixels; anything else goes through the slow per-pixel calls so
// that a stray format still draws correctly.
bool direct(const QImage& img) {
    return img.depth() == 32;
}

// The part of a rectangle that lies on the picture; false when nothing does.
bool clip(const QImage& img, int x, int y, int w, int h, int& x0, int& x1, int& y0, int& y1) {
    x0 = std::max(x, 0);
    y0 = std::max(y, 0);
    x1 = static_cast<int>(std::min<std::int64_t>(std::int64_t(x) + w, img.width()));
    y1 = static_cast<int>(std::min<std::int64_t>(std::int64_t(y) + h, img.height()));
    return x0 < x1 && y0 < y1;
}

QRgb sourcePixel(const QImage& src, bool fast, int x, int y) {
    if (x < 0 || y < 0 || x >= src.width() || y >= src.height()) return kBlack;
    if (fast) return reinterpret_cast<const QRgb*>(src.constScanLine(y))[x];
    return src.pixel(x, y);
}

} // namespace

void stretchBlt(QImage& dst, int x, int y, int w, int h, const QImage& src, int sx, int sy, int sw,
                int sh) {
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0 || dst.isNull()) return;
    int x0, x1, y0, y1;
    if (!clip(dst, x, y, w, h, x0, x1, y0, y1)) return;
    const bool fastDst = direct(dst), fastSrc = direct(src);
    uchar* base = dst.bits(); // once per transfer: marks the picture changed
    const qsizetype stride = dst.bytesPerLine();
    for (int dy = y0; dy < y1; ++dy) {
        const int srcY = sy + int(std::int64_t(dy - y) * sh / h);
        auto* row = reinterpret_cast<QRgb*>(base + dy * stride);
        // Source column of destination column dx is sx + (dx - x) * sw / w, stepped without
        // division.
        const std::int64_t first = std::int64_t(x0 - x) * sw;
        std::int64_t col = sx + first / w, rem = first % w;
        const std::int64_t whole = sw / w, part = sw % w;
        for (int dx = x0; dx < x1; ++dx) {
            const QRgb p = sourcePixel(src, fastSrc, int(col), srcY);
            if (fastDst)
                row[dx] = p;
            else
                dst.setPixel(dx, dy, p);
            col += whole;
            rem += part;
            if (rem >= w) {
                rem -= w;
                ++col;
            }
        }
    }
}

void bitBlt(QImage& dst, int x, int y, int w, int h, const QImage& src, int sx, int sy) {
    if (!direct(dst) || !direct(src) || src.isNull())
        return stretchBlt(dst, x, y, w, h, src, sx, sy, w, h);
    if (w <= 0 || h <= 0) return;
    int x0, x1, y0, y1;
    if (!clip(dst, x, y, w, h, x0, x1, y0, y1)) return;
    // Unscaled: whole row spans are copied, and what falls outside the source is black, as the
    // stretching path draws it. A transition frame is mostly this.
    const std::int64_t shift = std::int64_t(sx) - x; // source column = dx + shift
    const int in0 = static_cast<int>(std::clamp<std::int64_t>(-shift, x0, x1));
    const int in1 = static_cast<int>(std::clamp<std::int64_t>(src.width() - shift, in0, x1));
    uchar* base = dst.bits();
    const qsizetype stride = dst.bytesPerLine();
    for (int dy = y0; dy < y1; ++dy) {
        auto* row = reinterpret_cast<QRgb*>(base + dy * stride);
        const std::int64_t srcY = std::int64_t(sy) + (dy - y);
        if (srcY < 0 || srcY >= src.height()) {
            std::fill(row + x0, row + x1, kBlack);
            continue;
        }
        std::fill(row + x0, row + in0, kBlack);
        const auto* from = reinterpret_cast<const QRgb*>(src.constScanLine(int(srcY)));
        std::copy(from + (in0 + shift), from + (in1 + shift), row + in0);
        std::fill(row + in1, row + x1, kBlack);
    }
}

void fillBlack(QImage& dst, int x, int y, int w, int h) {
    if (w <= 0 || h <= 0 || dst.isNull()) return;
    int x0, x1, y0, y1;
    if (!clip(dst, x, y, w, h, x0, x1, y0, y1)) return;
    if (!direct(dst)) {
        for (int dy = y0; dy < y1; ++dy)
            for (int dx = x0; dx < x1; ++dx)
                dst.setPixel(dx, dy, kBlack);
        return;
    }
    uchar* base = dst.bits();
    const qsizetype stride = dst.bytesPerLine();
    for (int dy = y0; dy < y1; ++dy) {
        auto* row = reinterpret_cast<QRgb*>(base + dy * stride);
        std::fill(row + x0, row + x1, kBlack);
    }
}

} // namespace teien
