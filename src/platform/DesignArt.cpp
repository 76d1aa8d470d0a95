// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DesignArt.h"

#include <QResource>
#include <cstring>

namespace teien::art {

namespace {

QImage built(const char* kind, int index) {
    const QResource r(QStringLiteral(":/art/") + artName(kind, index) + QStringLiteral(".pixels"));
    ArtHeader h{};
    if (!r.isValid() || r.compressionAlgorithm() != QResource::NoCompression ||
        r.size() < qint64(sizeof h))
        return {};
    std::memcpy(&h, r.data(), sizeof h);
    QImage image(int(h.width), int(h.height), QImage::Format(h.format));
    if (image.isNull() || image.depth() != 32 || r.size() != qint64(sizeof h) + image.sizeInBytes())
        return {};
    std::memcpy(image.bits(), r.data() + sizeof h, std::size_t(image.sizeInBytes()));
    return image;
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
