// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/Module.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <map>
#include <mutex>
#include <utility>

namespace teien::media {

namespace {

// Folders in order of preference: the first one that yields the symbol wins, so an installed
// module comes before the one TEIEN_MODULE_DIR points to.
QStringList moduleFolders() {
    QStringList folders;
    if (QCoreApplication::instance()) {
        const QString dir = QCoreApplication::applicationDirPath();
        folders << dir << QDir(dir).filePath(QStringLiteral(TEIEN_MODULE_INSTALLED));
    }
    // Programs outside the build's src/ (the tests, the benchmarks) are told where it is; no
    // build path is kept in the program itself.
    if (const QString built = qEnvironmentVariable("TEIEN_MODULE_DIR"); !built.isEmpty())
        folders << built;
    return folders;
}

} // namespace

// Returns the symbol's address, or null with the reason in failure, which is emptied on success.
// Each pair of module and symbol is searched for once, and a failure is remembered too. The lock
// is held while loading, so a second thread waits for the result instead of seeing a half-filled
// entry.
void* moduleSymbol(const char* module, const char* symbol, std::string& failure) {
    static std::mutex mutex;
    static std::map<std::pair<std::string, std::string>, std::pair<void*, std::string>> found;
    std::lock_guard lock(mutex);
    auto [it, fresh] = found.try_emplace({module, symbol});
    if (fresh) {
        QStringList tried;
        for (const QString& folder : moduleFolders()) {
            QLibrary library(QDir(folder).filePath(QString::fromUtf8(module)));
            if (!library.load()) {
                tried << library.errorString();
                continue;
            }
            if (void* f = reinterpret_cast<void*>(library.resolve(symbol))) {
                it->second.first = f;
                break;
            }
            // The library loaded but lacks the symbol: it is let go, and a later folder may still
            // have a fitting one.
            tried << library.errorString();
            library.unload();
        }
        if (!it->second.first) it->second.second = tried.join(QStringLiteral("; ")).toStdString();
    }
    failure = it->second.second;
    return it->second.first;
}

} // namespace teien::media
