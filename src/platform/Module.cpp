// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Module.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <map>
#include <mutex>
#include <utility>

namespace teien::media {

namespace {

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

// Guards the list of loaded modules, and every load and unload: Qt's libraries of one file share
// their handle, so a module let go on a render thread while another thread loads it again
// would otherwise close the handle the new load was just given. Recursive: a library that
// failed to load is let go inside loadModule.
std::recursive_mutex mutex;

class Library final : public Module {
  public:
    explicit Library(const QString& path) : library_(path) {}
    ~Library() override {
        std::lock_guard lock(mutex);
        library_.unload();
    }
    bool load() { return library_.load(); }
    QString errorString() const { return library_.errorString(); }
    void* symbol(const char* name) override {
        return reinterpret_cast<void*>(library_.resolve(name));
    }

  private:
    QLibrary library_;
};

std::map<std::string, std::weak_ptr<Module>> loaded; // guarded by mutex

} // namespace

std::shared_ptr<Module> loadModule(const char* module, std::string& failure) {
    std::lock_guard lock(mutex);
    if (auto held = loaded[module].lock()) return held;
    QStringList tried;
    for (const QString& folder : moduleFolders()) {
        auto library = std::make_shared<Library>(QDir(folder).filePath(QString::fromUtf8(module)));
        if (library->load()) {
            loaded[module] = library;
            return library;
        }
        tried << library->errorString();
    }
    failure = tried.join(QStringLiteral("; ")).toStdString();
    return nullptr;
}

void* moduleSymbol(const char* module, const char* symbol, std::string& failure) {
    static std::mutex kept;
    static std::map<std::pair<std::string, std::string>, std::pair<void*, std::string>> found;
    // Never let go, not even at exit: what the modules' libraries left behind (atexit handlers,
    // their allocations that leak checks name them by) still needs them mapped.
    static auto* held = new std::vector<std::shared_ptr<Module>>;
    std::lock_guard lock(kept);
    auto [it, fresh] = found.try_emplace({module, symbol});
    if (fresh) {
        std::string why;
        if (auto m = loadModule(module, why)) {
            if (void* f = m->symbol(symbol)) {
                it->second.first = f;
                held->push_back(std::move(m));
            } else {
                it->second.second = std::string(module) + ": no " + symbol;
            }
        } else {
            it->second.second = why;
        }
    }
    failure = it->second.second;
    return it->second.first;
}

} // namespace teien::media
