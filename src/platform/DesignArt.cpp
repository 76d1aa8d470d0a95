// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DesignArt.h"

#include <QResource>
#include <cstdint>
#include <cstring>

namespace teien::art {

namespace {

// The pixels stay where the program holds them, read only: a picture not yet drawn costs
// nothing, and one drawn on is copied then.
QImage built(const char* kind, int index) {
    const QResource r(QStringLiteral(":/art/") + artName(kind, index) + QStringLiteral(".pixels"));
    ArtHeader h{};
    if (!r.isValid() || r.compressionAlgorithm() != QResource::NoCompression ||
        r.size() < qint64(sizeof h))
        return {};
    std::memcpy(&h, r.data(), sizeof h);
    const uchar* pixels = r.data() + sizeof h;
    const QImage::Format format = QImage::Format(h.format);
    const qsizetype bytes = qsizetype(h.width) * h.height * 4;
    if (h.width == 0 || h.height == 0 || h.width > 4096 || h.height > 4096 ||
        QImage::toPixelFormat(format).bitsPerPixel() != 32 || r.size() != qint64(sizeof h) + bytes)
        return {};
    const QImage held(pixels, int(h.width), int(h.height), int(h.width) * 4, format);
    // QImage reads whole 32-bit pixels: data not so aligned is copied.
    return reinterpret_cast<std::uintptr_t>(pixels) % alignof(quint32) == 0 ? held : held.copy();
}

} // namespace

QImage icon(Icon which) {
    return built("icon", int(which));
}

QImage button(Button which) {
    return built("button", int(which));
}

QImage masterPicture(int index) {
    return built("master", index);
}

QImage cursor(Icon which) {
    return built("cursor", int(which));
}

} // namespace teien::art
