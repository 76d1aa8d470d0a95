// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/ImportCommand.h"

#include "check/Checker.h"
#include "comforts/Settings.h"
#include "library/ArchiveImport.h"
#include "library/EntryName.h"
#include "library/UserFolders.h"
#include "media/Engine.h"
#include "platform/GameFolder.h"
#include "translation/Pack.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <vector>

namespace teien::library {

namespace fs = std::filesystem;

namespace {

// Runs importArchive and turns its progress calls into lines at each tenth of the archive read.
// With an archive of 1000 bytes, a call at 120 read prints the 10 % line; if the next comes at
// 350, tenth is 3 and the 20 % and 30 % lines are printed together with the same counts. The
// result comes back unreported, so that the caller can choose what to say of a failure.
ImportResult importWithLines(const fs::path& archive, const fs::path& gamesDir, std::ostream& err) {
    ImportOptions options;
    options.gamesDir = gamesDir;
    int printed = 0; // the last tenth printed
    auto line = [&](int tenth, const ImportProgress& p) {
        err << "teien: " << tenth * 10 << " % (" << p.files
            << (p.files == 1 ? " file, " : " files, ") << formatBytes(p.bytes) << ")\n";
    };
    ImportProgress last;
    options.progress = [&](const ImportProgress& p) {
        last = p;
        // A size of zero would divide by zero below; last is kept even so, for the closing line.
        if (p.archiveSize == 0) return;
        const int tenth = static_cast<int>(p.archiveBytesRead * 10 / p.archiveSize);
        // Stops at 90 %: the whole archive may have been read and the import still fail, so the
        // 100 % line waits for the result.
        while (printed < tenth && printed < 9)
            line(++printed, p);
    };
    ImportResult r = importArchive(archive, options);
    if (r.ok && !r.reused) line(10, last);
    return r;
}

// An empty path stands for failure, and the callers test for just that. Refused entries are listed
// either way, since an import can succeed without them.
fs::path reported(const ImportResult& r, std::ostream& err) {
    for (const std::string& refused : r.refused)
        err << "teien: not imported: " << refused << '\n';
    if (!r.ok) {
        err << "teien: " << r.error << '\n';
        return {};
    }
    if (r.reused) err << "teien: imported before\n";
    return r.game;
}

} // namespace

fs::path importOnTerminal(const fs::path& archive, std::ostream& err) {
    return reported(importWithLines(archive, gamesDir(), err), err);
}

namespace {

// A translation pack: the folder holding text.po, filed under the game's KEY its header names.
// noPack: the archive holds no text.po either.
fs::path importPack(const fs::path& archive, const fs::path& packsDir, std::ostream& err,
                    bool& noPack) {
    std::error_code ec;
    // A failure here is not looked at: mkdtemp then fails in the missing folder and is reported.
    fs::create_directories(packsDir, ec);
    // Made inside packsDir rather than the system's temporary folder, so that the rename at the
    // end need not cross file systems, which rename cannot do. mkdtemp writes the name it chose
    // over the X's in this string.
    std::string scratch = (packsDir / ".import-XXXXXX").string();
    if (!::mkdtemp(scratch.data())) {
        err << "teien: cannot make a folder in " << packsDir.string() << '\n';
        return {};
    }
    // Once the scratch folder exists, each return goes through here to remove it. This overwrites
    // ec, so an error held there must be printed first.
    const auto done = [&](const fs::path& result) {
        fs::remove_all(scratch, ec);
        return result;
    };
    ImportOptions options;
    options.gamesDir = scratch;
    options.rootFile = "text.po";
    const ImportResult r = importArchive(archive, options);
    for (const std::string& refused : r.refused)
        err << "teien: not imported: " << refused << '\n';
    // Set before the return below, as the caller words this one failure itself.
    noPack = r.noRoot;
    if (!r.ok) {
        if (!noPack) err << "teien: " << r.error << '\n';
        return done({});
    }
    std::string fault;
    const auto pack = translation::LoadPack(r.game, fault);
    if (!pack) {
        err << "teien: " << fault << '\n';
        return done({});
    }
    // Both name a folder: only a plain key and a language tag may.
    const std::string& key = pack->scenarioKey;
    // A key such as "../x" fails here, so the path built from it stays under packsDir. The cast
    // matters: isalnum is undefined for negative values, which a plain char above 127 may be.
    const bool plainKey = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c));
    });
    const std::string folder = r.game.filename().string();
    // The folder's own name goes before the header, which counts only when that name is no
    // language tag.
    const std::string language = translation::IsLanguageTag(folder) ? folder : pack->headerLanguage;
    if (!plainKey || !translation::IsLanguageTag(language)) {
        err << "teien: the pack's text.po names no "
            << (plainKey ? "language (its folder or its Language header)"
                         : "game (its X-Teien-Scenario header)")
            << ": made with teien --export-text?\n";
        return done({});
    }
    const fs::path to = packsDir / key / language;
    // A newer version of the same pack replaces the older.
    fs::remove_all(to, ec);
    // rename needs the parent folder to exist and the target to be absent or an empty folder.
    // Errors of these two steps show up as a failed rename.
    fs::create_directories(to.parent_path(), ec);
    fs::rename(r.game, to, ec);
    if (ec) {
        err << "teien: cannot move the pack to " << to.string() << ": " << ec.message() << '\n';
        return done({});
    }
    return done(to);
}

// The game's songs rendered into the music cache now, where no one waits for them, so that its
// first start synthesizes nothing.
void renderMusic(const fs::path& game, std::ostream& err) {
    const comforts::Settings settings =
        comforts::loadSettings(comforts::settingsFile(), [](const std::string&) {});
    // Zero or less leaves no room for a cache, so nothing is rendered.
    if (settings.musicCacheMb <= 0) return;
    // Declared before the engine and so destroyed after it: resolve keeps a reference to this
    // folder.
    GameFolder folder(game);
    MediaOptions media;
    media.resolve = [&folder](const std::string& p) { return folder.find(p); };
    media.warn = [&err](const std::string& text) { err << "teien: " << text << '\n'; };
    media.musicCache = cacheDir() / "music";
    // Megabytes to bytes, 200 giving 209715200; widened before the shift, as an int would overflow
    // from 2048 on.
    media.musicCacheLimit = uint64_t(settings.musicCacheMb) << 20;
    const std::unique_ptr<MediaEngine> engine = createMediaEngine(media);
    engine->mci().renderFolderAhead(std::string(GameFolder::kRoot) + "\\midi");
    engine->mci().finishRendersAhead();
}

} // namespace

// Only the resulting path goes to out, with progress and faults on err, so a script can capture
// the path alone. Returns 0 when something was imported, 1 otherwise.
int runImport(const fs::path& archive, std::ostream& out, std::ostream& err) {
    ImportResult r = importWithLines(archive, gamesDir(), err);
    fs::path imported;
    if (!r.ok && r.noRoot) {
        // No game: a translation pack for one, perhaps.
        bool noPack = false;
        imported = importPack(archive, dataDir() / "translations", err, noPack);
        // The first import's error was held back until the pack was ruled out too; imported is
        // empty here, so this ends in 1.
        if (noPack) err << "teien: " << r.error << ", nor a translation pack's text.po\n";
    } else {
        imported = reported(r, err);
        if (!imported.empty()) renderMusic(imported, err);
    }
    if (imported.empty()) return 1;
    out << imported.string() << '\n';
    return 0;
}

// Imports into a scratch folder, so the player's games are left alone, then checks the result.
// Returns 2 when no scratch folder can be made, 1 when some problem is an error, and 0 when there
// are none or only warnings, such as refused entries.
int runArchiveCheck(const fs::path& archive, std::ostream& out) {
    std::string scratch = (fs::temp_directory_path() / "teien-check-XXXXXX").string();
    if (!::mkdtemp(scratch.data())) {
        out << "teien: cannot make a temporary folder\n";
        return 2;
    }
    ImportOptions options;
    options.gamesDir = scratch;
    const ImportResult r = importArchive(archive, options);
    std::vector<check::Problem> problems;
    const std::string shown = decodeRawName(archive.filename().string());
    if (!r.ok) problems.push_back({shown, 0, check::Severity::Error, r.error});
    for (const std::string& refused : r.refused)
        problems.push_back({shown, 0, check::Severity::Warning, refused + ", not imported"});
    if (r.ok) {
        std::vector<check::Problem> game = check::CheckGame(r.game);
        problems.insert(problems.end(), game.begin(), game.end());
    }
    std::error_code ec;
    fs::remove_all(scratch, ec);
    for (const check::Problem& p : problems)
        out << check::FormatProblem(p) << '\n';
    out << check::Summary(problems) << '\n';
    return std::any_of(problems.begin(), problems.end(),
                       [](const check::Problem& p) { return p.severity == check::Severity::Error; })
               ? 1
               : 0;
}

} // namespace teien::library
