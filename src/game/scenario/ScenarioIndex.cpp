// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/scenario/ScenarioIndex.h"

#include "platform/GameFolder.h"

#include <cstring>

namespace fs = std::filesystem;

namespace teien {

ScenarioIndex::ScenarioIndex(const std::string& bytes) {
    const char* data = bytes.data();
    const std::size_t n = bytes.size();
    std::size_t pos = 0;
    while (pos < n) {
        // The line rule of LineReader: up to the next CR; a lone LF stays inside the line.
        const auto* cr = static_cast<const char*>(std::memchr(data + pos, '\r', n - pos));
        const std::size_t end = cr ? static_cast<std::size_t>(cr - data) : n;
        std::size_t next = end;
        if (cr) {
            ++next;
            if (next < n && data[next] == '\n') ++next;
        }
        if (end > pos) {
            const std::string_view rest(data + pos + 1, end - pos - 1);
            // try_emplace keeps the first line: a scan from the top stops there.
            if (data[pos] == '.') labels_.try_emplace(rest, next);
            if (rest.size() >= 2 && rest[0] == 'p' && rest[1] == ' ')
                savePoints_.try_emplace(rest, next);
        }
        pos = next;
    }
}

std::optional<std::size_t> ScenarioIndex::after(const Map& map, std::string_view key) const {
    auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    return it->second;
}

std::optional<std::size_t> ScenarioIndex::label(std::string_view target) const {
    return after(labels_, target);
}

std::optional<std::size_t> ScenarioIndex::savePoint(std::string_view key) const {
    return after(savePoints_, key);
}

std::optional<std::size_t> ScenarioIndex::sceneMark(int number) const {
    return label("h " + std::to_string(number));
}

const ScenarioIndex& ScenarioSource::index() const {
    // A new game reads from the top and never needs it: built at the first jump or load.
    std::call_once(built_, [this] { index_ = std::make_unique<ScenarioIndex>(*bytes_); });
    return *index_;
}

namespace {
struct Cached {
    fs::path file;
    std::uintmax_t size = 0;
    fs::file_time_type mtime;
    std::shared_ptr<const ScenarioSource> source;
};
std::mutex cacheMutex;
// One game, one scenario: the last file read is the only one worth keeping.
Cached cached;
} // namespace

std::shared_ptr<const ScenarioSource> ScenarioSourceOf(const fs::path& file) {
    std::error_code sizeError, timeError;
    const auto size = fs::file_size(file, sizeError);
    const auto mtime = fs::last_write_time(file, timeError);
    const bool known = !sizeError && !timeError;
    std::lock_guard lock(cacheMutex);
    if (known && cached.source && cached.file == file && cached.size == size &&
        cached.mtime == mtime)
        return cached.source;
    auto source = std::make_shared<const ScenarioSource>(readFileBytes(file));
    if (known)
        cached = {file, size, mtime, source};
    else
        cached = {};
    return source;
}

} // namespace teien
