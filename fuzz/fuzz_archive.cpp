// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Archive import over any bytes: names, headers and sizes as a downloaded archive could hold
// them. Whatever the input, the import writes only inside the library folder, makes no link,
// leaves nothing behind when it fails, and says what happened in valid UTF-8.
#include "library/ArchiveImport.h"

#include <QString>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A folder of this process in memory. libFuzzer ends without running exit handlers, so each run
// first removes the folders of processes that are gone.
const fs::path& scratch() {
    static const fs::path dir = [] {
        const fs::path base = fs::exists("/dev/shm") ? "/dev/shm" : fs::temp_directory_path();
        const std::string prefix = "teien-fuzz-archive-";
        for (const auto& e : fs::directory_iterator(base)) {
            const std::string name = e.path().filename().string();
            if (name.rfind(prefix, 0) == 0 &&
                ::kill(std::atoi(name.c_str() + prefix.size()), 0) != 0 && errno == ESRCH)
                fs::remove_all(e.path());
        }
        const fs::path d = base / (prefix + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

bool validUtf8(const std::string& s) {
    return QString::fromStdString(s).toStdString() == s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path archive = scratch() / "input";
    const fs::path games = scratch() / "games";
    {
        std::ofstream out(archive, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    teien::library::ImportOptions options;
    options.gamesDir = games;
    options.maxTotalBytes = 1 << 20;
    options.maxEntryBytes = 256 << 10;
    const teien::library::ImportResult r = teien::library::importArchive(archive, options);

    if (!validUtf8(r.error)) std::abort();
    for (const std::string& line : r.refused)
        if (!validUtf8(line)) std::abort();
    if (r.ok != r.error.empty()) std::abort();
    if (r.ok && r.game.parent_path() != games) std::abort();
    // Only the input and the library's folders and files: no link, nothing outside.
    std::uint64_t bytes = 0;
    for (const auto& e : fs::recursive_directory_iterator(scratch())) {
        if (e.is_symlink() || !(e.is_regular_file() || e.is_directory())) std::abort();
        if (e.path() != archive && e.path().string().rfind(games.string(), 0) != 0) std::abort();
        if (e.is_regular_file() && e.path() != archive) bytes += e.file_size();
    }
    if (bytes > options.maxTotalBytes + 4096) std::abort(); // the files and the marker
    if (!r.ok && fs::exists(games) && !fs::is_empty(games)) std::abort();
    fs::remove_all(games);
    return 0;
}
