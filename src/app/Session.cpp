/*
 * Puts one run together from the bottom up: a game folder with its record files directed
 * elsewhere, a media engine that finds files through that folder, a window over both, and the
 * reader on top. Each layer keeps hold of the ones below, so the order of the members matters.
 * Teardown starts with the reader and cuts the device callbacks before the members go.
 */
#include "app/Session.h"

#include "app/Wiring.h"
#include "library/RecordFolder.h"
#include "library/UserFolders.h"
#include "platform/media/Engine.h"

namespace teien {

namespace {
GameFolder makeFolder(const SessionOptions& options) {
    GameFolder folder(options.game);
    folder.setRecordFolder(
        library::recordFolder(folder.root(), options.saves, library::dataDir() / "saves"),
        library::recordFileNames());
    return folder;
}

std::unique_ptr<MediaEngine> makeMedia(const SessionOptions& options, GameFolder& folder,
                                       Host& host) {
    MediaOptions media;
    media.realTime = options.realTime;
    media.soundfont = options.soundfont;
    // The engine keeps this reference, so it must be given the session's own folder, which is
    // destroyed after it.
    media.resolve = [&folder](const std::string& p) { return folder.find(p); };
    media.warn = [&host](const std::string& text) { host.warn(text); };
    // A scripted run keeps every time exact but needs no sound made.
    media.renderAudio = options.realTime;
    if (options.realTime) media.musicCache = library::cacheDir() / "music";
    return createMediaEngine(media);
}
} // namespace

Session::Session(const SessionOptions& options, Host& host, comforts::ReaderHost* comfortsHost)
    : folder(makeFolder(options)), media(makeMedia(options, folder, host)),
      window(folder, host, *media) {
    Wire(window);
    // Static, because the reader is handed a reference that must outlive this constructor.
    static comforts::ReaderHost none;
    reader = std::make_unique<comforts::Reader>(
        window, options.settings, comfortsHost ? *comfortsHost : none,
        options.readFolder.empty() ? library::dataDir() / "read" : options.readFolder);
}

// After this body the window is destroyed before the media, so a callback left in place could
// reach a window already gone.
Session::~Session() {
    reader.reset();
    // Devices may call back into the window while they shut down.
    media->mci().onTrackEnd = nullptr;
    media->wave().onEnd = nullptr;
    media->video().onFrame = nullptr;
}

} // namespace teien
