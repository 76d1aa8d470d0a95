// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/GameLock.h"

#include "library/UserFolders.h"

#include <QCryptographicHash>
#include <QString>
#include <cstdlib>

namespace fs = std::filesystem;

namespace teien::library {

// Only an absolute XDG_RUNTIME_DIR counts, so an unset, empty or relative one falls through to the
// cache folder.
fs::path locksDir() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/') return fs::path(runtime) / "teien";
    return cacheDir() / "locks";
}

GameLock::GameLock(const fs::path& recordFolder) {
    std::error_code ec;
    // One folder must give one key however it is reached, so links and ".." are resolved first;
    // weakly_canonical also takes a folder that does not exist yet. When that fails, links stay in
    // the path.
    fs::path folder = fs::weakly_canonical(recordFolder, ec);
    if (ec) folder = fs::absolute(recordFolder).lexically_normal();
    // A path cannot be a file name itself, so the first 32 hex digits (128 bits) of its SHA-256
    // stand for it.
    const QByteArray key = QCryptographicHash::hash(QByteArray::fromStdString(folder.string()),
                                                    QCryptographicHash::Sha256)
                               .toHex()
                               .left(32);
    const fs::path dir = locksDir();
    // A folder that cannot be made is not reported here: tryLock then fails with another error
    // than LockFailedError, and takenByAnother_ stays false.
    fs::create_directories(dir, ec);
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    file_ = std::make_unique<QLockFile>(
        QString::fromStdString((dir / (key.toStdString() + ".lock")).string()));
    // Held for the whole run: never taken for stale by age, only when its process is gone.
    file_->setStaleLockTime(0);
    // A timeout of 0 tries once and does not wait for the other process.
    held_ = file_->tryLock(0);
    takenByAnother_ = !held_ && file_->error() == QLockFile::LockFailedError;
    if (takenByAnother_) {
        qint64 pid = 0;
        QString host, app;
        if (file_->getLockInfo(&pid, &host, &app)) holder_ = pid;
    }
}

} // namespace teien::library
