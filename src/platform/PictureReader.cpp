// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PictureReader.h"

#include "platform/GameFolder.h"

#include <algorithm>
#include <climits>
#include <sys/stat.h>
#include <system_error>

namespace teien {

namespace {

// What tells one file from another, or the same file rewritten; zeros when there is none.
std::array<std::int64_t, 5> stampOf(const std::filesystem::path& file) {
    struct stat st {};
    if (file.empty() || ::stat(file.c_str(), &st) != 0) return {};
    return {std::int64_t(st.st_dev), std::int64_t(st.st_ino), std::int64_t(st.st_size),
            std::int64_t(st.st_mtim.tv_sec), std::int64_t(st.st_mtim.tv_nsec)};
}

} // namespace

// QImage takes the length as an int, so the size is capped at INT_MAX instead of wrapping to a
// negative number.
QImage PictureReader::decode(const std::string& bytes) {
    return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                            static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX)));
}

void PictureReader::readAhead(const std::string& gamePath) {
    std::filesystem::path file = folder_.find(gamePath);
    // A second request for the same path keeps the read already under way.
    if (file.empty() || ahead_.count(gamePath)) return;
    // The path is captured by copy, since the original is moved into the entry below while the
    // thread may still be reading.
    auto read = std::async(std::launch::async, [file] {
        Read out;
        try {
            const auto before = stampOf(file);
            out.image = decode(readFileBytes(file));
            out.stamp = stampOf(file);
            if (out.stamp != before) out.image = QImage(); // changed while it was read
        } catch (const std::system_error&) {
        }
        return out;
    });
    ahead_.emplace(gamePath, Ahead{std::move(file), std::move(read)});
}

std::optional<QImage> PictureReader::takeReadAhead(const std::string& gamePath) {
    auto it = ahead_.find(gamePath);
    if (it == ahead_.end()) return std::nullopt;
    // The entry leaves the map before its result is known, so a second call finds nothing,
    // whatever the outcome.
    Ahead ahead = std::move(it->second);
    ahead_.erase(it);
    // Blocks until the reading thread is done.
    const Read read = ahead.read.get();
    const std::filesystem::path file = folder_.find(gamePath);
    // The path was resolved afresh, so a picture whose file has since been replaced, rewritten or
    // removed is dropped.
    if (read.image.isNull() || file != ahead.file || stampOf(file) != read.stamp)
        return std::nullopt;
    return read.image;
}

} // namespace teien
