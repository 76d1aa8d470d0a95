// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/Session.h"

#include "game/screens/Startup.h"
#include "game/screens/TitleArt.h"
#include "library/RecordFolder.h"
#include "library/UserFolders.h"
#include "media/Engine.h"
#include "session/Wiring.h"
#include "translation/Packs.h"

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
    media.outputAfterFirstPicture = options.realTime;
    media.soundfont = options.soundfont;
    media.resolve = [&folder](const std::string& p) { return folder.find(p); };
    media.warn = [&host](const std::string& text) { host.warn(text); };
    // A scripted run keeps every time exact but needs no sound made.
    media.renderAudio = options.realTime;
    if (options.realTime) media.musicCache = library::cacheDir() / "music";
    media.musicCacheLimit = uint64_t(std::max(options.settings.musicCacheMb, 0)) << 20;
    return createMediaEngine(media);
}
} // namespace

Session::Session(const SessionOptions& options, Host& host, comforts::ComfortsHost* comfortsHost)
    : folder(makeFolder(options)), media(makeMedia(options, folder, host)),
      form(folder, host, *media), host_(host) {
    // Read while the rest of the session is built: the first thing start() shows.
    form.prefetchPicture(OpeningPicture(form));
    DrawTitleButtonsFromGame(form);
    Wire(form);
    static comforts::ComfortsHost none;
    reader = std::make_unique<comforts::Comforts>(
        form, options.settings, comfortsHost ? *comfortsHost : none,
        options.readFolder.empty() ? library::dataDir() / "read" : options.readFolder);
    reader->setLookupPlaces(options.lookup);
    findTranslations(options);
}

void Session::findTranslations(const SessionOptions& options) {
    // The player's own packs are filed under the game's KEY; only then is the scenario read.
    const std::filesystem::path userPacks = library::dataDir() / "translations";
    std::error_code ec;
    const bool keyed =
        !options.language.has_value() || std::filesystem::is_directory(userPacks, ec);
    if (keyed) gameKey = library::gameKey(folder.root());
    reader->setPacks(
        translation::FindPacks(folder.root(), gameKey, userPacks, options.translation));
    if (reader->packs().empty()) {
        if (options.language && !options.language->empty())
            host_.warn("no translation \"" + *options.language + "\" for this game");
        return;
    }
    std::string language;
    if (options.language)
        language = *options.language;
    else if (auto kept = translation::ChosenLanguage(translation::languagesFile(), gameKey))
        language = *kept;
    else
        language = translation::PickLanguage(reader->packs(), options.systemLanguages);
    // --translation DIR is played unless another language is asked for.
    if (!options.language && !options.translation.empty())
        language = reader->packs().front().language;
    if (!reader->setLanguage(language) && !language.empty())
        host_.warn("no translation \"" + language + "\" for this game");
}

Session::~Session() {
    reader.reset();
    // Devices may call back into the window while they shut down.
    media->mci().onTrackEnd = nullptr;
    media->wave().onEnd = nullptr;
    media->video().onFrame = nullptr;
}

} // namespace teien
