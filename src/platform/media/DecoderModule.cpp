/*
 * Finds the video decoder library while the program runs and makes decoders through the one
 * function looked up in it. The first openDecoder call tries the folders in order and keeps either
 * the function's address or the collected errors. Later calls reuse that outcome, so a failed
 * search is not repeated.
 */
#include "platform/media/Decoder.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <mutex>

namespace teien::media {

namespace {

// Beside the program, where it is installed, then where this build made it.
QStringList moduleFolders() {
    QStringList folders;
    // applicationDirPath needs the application object; without one, only the build's folder is
    // tried.
    if (QCoreApplication::instance()) {
        const QString dir = QCoreApplication::applicationDirPath();
        folders << dir << QDir(dir).filePath(QStringLiteral(TEIEN_VIDEO_MODULE_INSTALLED));
    }
    folders << QStringLiteral(TEIEN_VIDEO_MODULE_BUILT);
    return folders;
}

struct Module {
    TeienOpenDecoder open = nullptr;
    QString failure;
};

const Module& module() {
    static Module loaded;
    static std::once_flag once;
    std::call_once(once, [] {
        QStringList tried;
        for (const QString& folder : moduleFolders()) {
            QLibrary library(QDir(folder).filePath(QStringLiteral(TEIEN_VIDEO_MODULE)));
            if (!library.load()) {
                tried << library.errorString();
                continue;
            }
            // Kept loaded for the life of the program: decoders it made may still be alive.
            loaded.open = reinterpret_cast<TeienOpenDecoder>(library.resolve("teien_open_decoder"));
            // QLibrary's destructor does not unload, so the address stays valid after library goes
            // out of scope.
            if (loaded.open) return;
            tried << library.errorString();
            library.unload();
        }
        loaded.failure = tried.join(QStringLiteral("; "));
    });
    return loaded;
}

} // namespace

// Returns null when the module is missing, with the reason given once per run, not per video.
// Otherwise the caller owns the decoder.
std::unique_ptr<Decoder> openDecoder(const std::filesystem::path& file, bool sound,
                                     const std::function<void(const std::string&)>& warn) {
    const Module& m = module();
    if (!m.open) {
        static std::once_flag said;
        std::call_once(said, [&] {
            if (warn)
                warn("the video module could not be loaded (" + m.failure.toStdString() +
                     "): videos are not shown");
        });
        return nullptr;
    }
    return std::unique_ptr<Decoder>(m.open(file.c_str(), sound ? 1 : 0));
}

} // namespace teien::media
