// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which game of the library was imported from which archive: a small file in the game's folder
// holds the archive's size and a hash of its content, so the same archive opened again (under
// any name, from anywhere) plays the copy already imported.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace teien::library {

inline constexpr const char* kSourceMarker = ".teien-source";

struct ArchiveIdentity {
    std::uint64_t size = 0;
    std::string hash; // XXH3-128 of the whole file, in hex; empty when unreadable

    bool operator==(const ArchiveIdentity&) const = default;
};

// A hash of a file's bytes fed as they are read, in any order: it takes in what continues the
// bytes hashed so far, and finish() reads the rest, so a reader that goes through the file once
// front to back has it for nothing.
class ContentHash {
  public:
    ContentHash();
    ~ContentHash();
    ContentHash(const ContentHash&) = delete;
    ContentHash& operator=(const ContentHash&) = delete;

    void feed(std::uint64_t offset, const void* data, std::size_t size);
    // The identity of the file open as fd; an empty hash when it cannot be read.
    ArchiveIdentity finish(int fd);

  private:
    struct State;
    std::unique_ptr<State> state_;
    std::uint64_t hashed_ = 0;
};

ArchiveIdentity identify(const std::filesystem::path& archive);

// The game in gamesDir imported from an archive of this content, or empty. The archive is only
// read whole when a game of the same size is there.
std::filesystem::path findImported(const std::filesystem::path& gamesDir,
                                   const std::filesystem::path& archive, ArchiveIdentity* identity);

bool writeSourceMarker(const std::filesystem::path& game, const ArchiveIdentity& identity);

} // namespace teien::library
