// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Game pictures read and decoded, and the first one read ahead on a thread of its own while the
// window is being built.
#include "platform/GameFolder.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <string>

namespace teien {

class PictureReader {
  public:
    explicit PictureReader(const GameFolder& folder) : folder_(folder) {}

    // Starts reading and decoding the file behind gamePath, if there is one.
    void readAhead(const std::string& gamePath);
    // What was read ahead for gamePath, once, if it decoded and the file on disk is still the
    // very one that was read; otherwise nothing, and the caller reads it itself.
    std::optional<QImage> takeReadAhead(const std::string& gamePath);
    // A picture file's bytes decoded; null when they are no picture.
    static QImage decode(const std::string& bytes);

  private:
    struct Read {
        QImage image;                        // null when the file could not be read or decoded
        std::array<std::int64_t, 5> stamp{}; // device, inode, size and time of what was read
    };
    struct Ahead {
        std::filesystem::path file;
        std::future<Read> read;
    };
    const GameFolder& folder_;
    std::map<std::string, Ahead> ahead_;
};

} // namespace teien
