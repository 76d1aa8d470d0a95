// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/ImportedGames.h"

#include "platform/SmallFile.h"

#include <xxhash.h>

#include <array>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace teien::library {

namespace fs = std::filesystem;

namespace {

// A missing or unreadable marker gives an empty hash, which findImported passes over. Keys it does
// not know are skipped to the end of their line, so further lines do no harm.
ArchiveIdentity readMarker(const fs::path& file) {
    ArchiveIdentity id;
    std::istringstream in;
    try {
        in.str(readSmallFile(file));
    } catch (const std::system_error&) {
        return id;
    }
    std::string key;
    while (in >> key) {
        if (key == "size")
            in >> id.size;
        else if (key == "xxh3-128")
            in >> id.hash;
        else
            in.ignore(1 << 16, '\n');
    }
    return id;
}

} // namespace

struct ContentHash::State {
    XXH3_state_t* xxh = XXH3_createState();
    ~State() { XXH3_freeState(xxh); }
};

ContentHash::ContentHash() : state_(std::make_unique<State>()) {
    XXH3_128bits_reset(state_->xxh);
}

// Defined here, where State is complete, as unique_ptr needs to delete it.
ContentHash::~ContentHash() = default;

void ContentHash::feed(std::uint64_t offset, const void* data, std::size_t size) {
    // With 100 bytes hashed, a block of 50 at offset 80 has its first 20 skipped and brings
    // hashed_ to 130. One at offset 120 would leave a gap and is dropped, as is one that ends by
    // 100; finish() reads what is still lacking.
    if (offset > hashed_ || offset + size <= hashed_) return;
    const std::size_t skip = static_cast<std::size_t>(hashed_ - offset);
    XXH3_128bits_update(state_->xxh, static_cast<const char*>(data) + skip, size - skip);
    hashed_ = offset + size;
}

ArchiveIdentity ContentHash::finish(int fd) {
    constexpr std::size_t kChunk = 1 << 20;
    std::unique_ptr<char[]> buf(new char[kChunk]);
    ssize_t n;
    // pread leaves the descriptor's own position alone. Each feed moves hashed_ on, and so the
    // next read.
    while ((n = ::pread(fd, buf.get(), kChunk, static_cast<off_t>(hashed_))) > 0)
        feed(hashed_, buf.get(), static_cast<std::size_t>(n));
    if (n < 0) return {};
    const XXH128_hash_t h = XXH3_128bits_digest(state_->xxh);
    // 32 digits and the closing null; the zero padding keeps the length fixed.
    char hex[33];
    std::snprintf(hex, sizeof hex, "%016llx%016llx", static_cast<unsigned long long>(h.high64),
                  static_cast<unsigned long long>(h.low64));
    return {hashed_, hex};
}

ArchiveIdentity identify(const fs::path& archive) {
    const int fd = ::open(archive.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    const ArchiveIdentity id = ContentHash().finish(fd);
    ::close(fd);
    return id;
}

fs::path findImported(const fs::path& gamesDir, const fs::path& archive,
                      ArchiveIdentity* identity) {
    std::error_code ec;
    const std::uint64_t size = fs::file_size(archive, ec);
    if (ec) return {};
    // A gamesDir that is missing or unreadable gives an empty loop, and so no game.
    for (const fs::directory_entry& game : fs::directory_iterator(gamesDir, ec)) {
        if (game.path().filename().string().starts_with('.')) continue;
        const ArchiveIdentity known = readMarker(game.path() / kSourceMarker);
        if (known.size != size || known.hash.empty()) continue;
        // The archive is hashed at the first game of equal size and the result kept in *identity
        // for the later ones and for the caller. An identity already filled in is used as it is.
        // If the archive cannot be read, its hash stays empty and matches no marker.
        if (identity->hash.empty()) *identity = identify(archive);
        if (known == *identity) return game.path();
    }
    return {};
}

bool writeSourceMarker(const fs::path& game, const ArchiveIdentity& identity) {
    // The keys and the spaces after them are what readMarker looks for; change both together.
    std::ofstream out(game / kSourceMarker, std::ios::trunc);
    out << "size " << identity.size << "\nxxh3-128 " << identity.hash << '\n';
    return static_cast<bool>(out);
}

} // namespace teien::library
