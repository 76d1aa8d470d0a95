// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/UserFolders.h"

#include <QFile>
#include <QStandardPaths>
#include <cstdlib>

namespace fs = std::filesystem;

namespace teien::library {

namespace {
// An XDG variable counts only when it holds an absolute path.
fs::path base(const char* variable, const char* fallbackBelowHome) {
    if (const char* v = std::getenv(variable); v && *v == '/') return fs::path(v);
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/") / fallbackBelowHome;
}
} // namespace

fs::path dataHome() {
    return base("XDG_DATA_HOME", ".local/share");
}

fs::path dataDir() {
    return dataHome() / "teien";
}

fs::path configDir() {
    return base("XDG_CONFIG_HOME", ".config") / "teien";
}

fs::path cacheDir() {
    return base("XDG_CACHE_HOME", ".cache") / "teien";
}

fs::path gamesDir() {
    return dataDir() / "games";
}

fs::path picturesDir() {
    if (const char* v = std::getenv("XDG_PICTURES_DIR"); v && *v == '/') return fs::path(v);
    // The desktop's own choice, from user-dirs.dirs, else ~/Pictures.
    const QString location = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!location.isEmpty()) return fs::path(QFile::encodeName(location).toStdString());
    return base("XDG_PICTURES_DIR", "Pictures");
}

} // namespace teien::library
