// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/DesktopInstall.h"

#include "library/UserFolders.h"
#include "platform/GameFolder.h"
#include "platform/SmallFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace teien::library {

namespace {

// Not the package's io.github.teien.teien: both may be there, and each keeps its own.
constexpr const char* kId = "io.github.teien.teien-portable";
// The limit given to readSmallFile for the shipped files, the installed ones and the manifest
// alike.
constexpr std::size_t kMaxBytes = 1024 * 1024;

struct Source {
    const char* from; // below share/
    std::string to;   // below $XDG_DATA_HOME
};

// The menu entry must stay first: installDesktop rewrites the front element as text and copies the
// others byte for byte. The icons' file names carry kId because the rewritten entry names its icon
// that way.
std::vector<Source> sources() {
    const std::string id = kId;
    return {{"applications/io.github.teien.teien.desktop", "applications/" + id + ".desktop"},
            {"icons/hicolor/scalable/apps/teien.svg", "icons/hicolor/scalable/apps/" + id + ".svg"},
            {"icons/hicolor/48x48/apps/teien.png", "icons/hicolor/48x48/apps/" + id + ".png"}};
}

// Lowercase hex, 64 characters for any input, the width readManifest counts on when it cuts a
// line.
std::string sha256(const std::string& bytes) {
    return QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())),
                                    QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

// The file's bytes; nothing when there is none (or it cannot be read as a small regular file).
std::optional<std::string> contentOf(const fs::path& file) {
    try {
        return readSmallFile(file, kMaxBytes);
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

// What the install wrote: each file with the hash of what it wrote, each folder it made.
struct Manifest {
    // Keyed by the installed file's full path. The hash is what tells a file still as Teien wrote
    // it from one changed since.
    std::map<fs::path, std::string> files;
    // Sorted, so a folder comes before those inside it; the removal walks the set backwards to
    // reach the inner ones first.
    std::set<fs::path> folders;
};

constexpr const char* kManifestHead =
    "# What teien --install-desktop wrote, for teien --uninstall-desktop to remove:\n"
    "# \"file SHA256 PATH\" (removed while unchanged) and \"folder PATH\" (removed when empty).\n";

// False, with the fault, when the file is there and is not such a list.
bool readManifest(const fs::path& file, Manifest& m, std::string& fault) {
    std::string text;
    try {
        text = readSmallFile(file, kMaxBytes);
    } catch (const std::system_error& e) {
        // No manifest is the normal state before a first install: m stays empty and the call
        // succeeds. An unreadable one is a fault, because taking it for empty would lose track of
        // the files it lists.
        if (e.code() == std::errc::no_such_file_or_directory) return true;
        fault = e.what();
        return false;
    }
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (line.empty() || line.front() == '#') continue;
        // "file " is 5 characters and the hash 64, so the separating space is at index 69 and the
        // path runs from 70 to the end of the line, spaces included. The size test demands at
        // least one character of path.
        if (line.rfind("file ", 0) == 0 && line.size() > 5 + 64 + 1 && line[5 + 64] == ' ')
            m.files[line.substr(5 + 64 + 1)] = line.substr(5, 64);
        else if (line.rfind("folder ", 0) == 0 && line.size() > 7)
            m.folders.insert(line.substr(7));
        else {
            // One unknown line rejects the whole list, and m may be half filled by then; both
            // callers stop without using it.
            fault = file.string() + ": line " + std::to_string(number) + " is not Teien's";
            return false;
        }
    }
    return true;
}

// Must stay in step with readManifest, which skips the head's lines by their # and cuts the others
// at fixed columns.
std::string manifestText(const Manifest& m) {
    std::string text = kManifestHead;
    for (const auto& [file, hash] : m.files)
        text += "file " + hash + " " + file.string() + "\n";
    for (const fs::path& folder : m.folders)
        text += "folder " + folder.string() + "\n";
    return text;
}

// Makes dir and the folders above it that are missing, noting each made.
void makeFolders(const fs::path& dir, std::set<fs::path>& made) {
    // Climbs from dir to the first folder that exists, then creates in reverse. With only /h/share
    // there, /h/share/icons/hicolor collects hicolor, then icons, and makes icons first. The root
    // is its own parent, which ends the climb there.
    std::vector<fs::path> missing;
    for (fs::path d = dir; !d.empty() && !fs::exists(d) && d != d.parent_path();
         d = d.parent_path())
        missing.push_back(d);
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        std::error_code ec;
        // create_directory also returns false, with no error set, when the folder is already
        // there, so only a set ec is a failure.
        if (!fs::create_directory(*it, ec) && ec)
            throw std::system_error(ec, "cannot make the folder " + it->string());
        made.insert(*it);
    }
}

// The package's entry, made to run launcher and show our icon.
std::string menuEntry(const std::string& packaged, const std::string& launcher) {
    std::istringstream lines(packaged);
    std::string entry = "# Written by teien --install-desktop; teien --uninstall-desktop removes "
                        "it.\n";
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind('#', 0) == 0) continue;
        // "Exec=teien" is 10 characters, so substr(10) keeps the arguments: "Exec=teien %f"
        // becomes the quoted launcher followed by " %f". The space in the second test keeps a
        // longer program name such as "teien-x" from matching.
        if (line == "Exec=teien" || line.rfind("Exec=teien ", 0) == 0)
            line = "Exec=" + launcher + line.substr(10);
        else if (line == "Icon=teien")
            line = std::string("Icon=") + kId;
        entry += line + "\n";
    }
    return entry;
}

// The cache of which entry opens which file type, for the menus that read it.
void refreshAssociations(const fs::path& applications, std::ostream& out) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    // The tool is optional. Neither its absence nor its failure changes what the install or the
    // removal returns.
    if (tool.isEmpty()) return;
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(tool, {QFile::decodeName(applications.c_str())});
    // waitForFinished is false both when the tool did not start and when it ran past a minute;
    // errorString then tells why. The merged channels put the tool's own error output into
    // readAll.
    if (run.waitForFinished(60000) && run.exitStatus() == QProcess::NormalExit &&
        run.exitCode() == 0)
        out << "updated the file associations in " << applications.string() << '\n';
    else
        out << "update-desktop-database failed: " << run.readAll().trimmed().toStdString()
            << run.errorString().toStdString() << '\n';
}

} // namespace

// Two layers of escaping, the inner one first: /a$b becomes "/a\$b" as a quoted argument and
// "/a\\$b" as the key's value. One backslash in the path thus ends as four.
std::string execArgument(const std::string& path) {
    // Stateless makes a sequence cut off at the end of the path an error, rather than the start of
    // a next chunk.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoded only to learn whether it is UTF-8: the decoding is done when the text is made.
    static_cast<void>(QString(utf8.decode(QByteArrayView(path.data(), qsizetype(path.size())))));
    if (utf8.hasError()) return {};
    std::string quoted = "\"";
    for (const char c : path) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and every
        // non-ASCII path would be refused.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return {};
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        // A single % would start a field code such as %f.
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    std::string value;
    for (const char c : quoted) {
        if (c == '\\') value += '\\';
        value += c;
    }
    return value;
}

// Needs a QCoreApplication to exist, for the program's own path.
DesktopPlaces desktopPlaces() {
    DesktopPlaces p;
    const fs::path programDir =
        QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
    p.share = (programDir / ".." / "share").lexically_normal();
    // An empty variable counts as unset. A relative path is resolved against the current folder
    // now, since the menu will start the entry from another one.
    if (const char* launcher = std::getenv("TEIEN_LAUNCHER"); launcher && *launcher)
        p.launcher = fs::absolute(launcher).lexically_normal();
    else
        p.launcher = QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
    p.dataHome = dataHome();
    p.manifest = dataDir() / "desktop-install.list";
    return p;
}

// Checks the launcher, the shipped files and the manifest before the first write, so a fault in
// any of them changes nothing. Each file is then added, updated or left alone, and the manifest is
// written last, when everything it must list is known.
int installDesktop(const DesktopPlaces& places, std::ostream& out, std::ostream& err) {
    if (!fs::is_regular_file(places.launcher)) {
        err << "teien: no launcher at " << places.launcher.string() << '\n';
        return 1;
    }
    const std::string exec = execArgument(places.launcher.string());
    if (exec.empty()) {
        err << "teien: a menu entry cannot run " << places.launcher.string()
            << ": its path is not UTF-8 or holds a control character\n";
        return 1;
    }
    // Everything is read before anything is written.
    std::vector<std::pair<fs::path, std::string>> outputs;
    for (const Source& s : sources()) {
        const std::optional<std::string> bytes = contentOf(places.share / s.from);
        if (!bytes) {
            err << "teien: cannot read " << (places.share / s.from).string()
                << ", which comes with Teien beside its program\n";
            return 1;
        }
        outputs.emplace_back(places.dataHome / s.to, *bytes);
    }
    outputs.front().second = menuEntry(outputs.front().second, exec);
    // Confirms that menuEntry found an Exec line to replace. The leading newline ties the match to
    // the start of a line, and the comment menuEntry writes first ensures there is one before it.
    if (outputs.front().second.find("\nExec=" + exec) == std::string::npos) {
        err << "teien: " << (places.share / sources().front().from).string()
            << " is not Teien's menu entry\n";
        return 1;
    }
    Manifest was, now;
    std::string fault;
    if (!readManifest(places.manifest, was, fault)) {
        err << "teien: " << fault << '\n';
        return 1;
    }
    // Folders made by an earlier install exist now, so makeFolders would not note them again; they
    // are carried over for the removal.
    now.folders = was.folders;
    bool leftAlone = false;
    try {
        for (const auto& [file, bytes] : outputs) {
            const std::optional<std::string> there = contentOf(file);
            const auto recorded = was.files.find(file);
            // All three must hold: the file is readable, the manifest names it, and its content
            // still has the recorded hash.
            const bool ours =
                there && recorded != was.files.end() && sha256(*there) == recorded->second;
            if (there && *there == bytes) {
                out << "unchanged " << file.string() << '\n';
            } else if (there || fs::is_symlink(file) || fs::exists(file)) {
                // Also reached when something without readable content is in the way, such as a
                // folder or a link to nothing: ours is then false and it stays. is_symlink is
                // asked because exists follows the link.
                if (!ours) {
                    err << "teien: left alone " << file.string()
                        << ": Teien did not write it, or it was changed since (remove it to have "
                           "it written again)\n";
                    leftAlone = true;
                    // Named again at the removal, and kept.
                    if (recorded != was.files.end()) now.files[file] = recorded->second;
                    // Skips the recording below, which would claim this file with the hash of
                    // bytes that were not written.
                    continue;
                }
                writeFileAtomically(file, bytes);
                out << "updated " << file.string() << '\n';
            } else {
                makeFolders(file.parent_path(), now.folders);
                writeFileAtomically(file, bytes);
                out << "added " << file.string() << '\n';
            }
            now.files[file] = sha256(bytes);
        }
        // Written by an earlier install and unchanged: still ours to remove.
        for (const auto& [file, hash] : was.files)
            if (!now.files.count(file))
                if (const auto there = contentOf(file); there && sha256(*there) == hash)
                    now.files[file] = hash;
        // Comes before manifestText, so that the manifest's own folder is listed too if it had to
        // be made.
        makeFolders(places.manifest.parent_path(), now.folders);
        writeFileAtomically(places.manifest, manifestText(now));
    } catch (const std::system_error& e) {
        err << "teien: " << e.what() << '\n';
        return 1;
    }
    refreshAssociations(places.dataHome / "applications", out);
    out << "The menu entry runs " << places.launcher.string()
        << "; teien --uninstall-desktop removes it.\n";
    // Written as %% as entries must, which GLib's menus (GNOME's) take for the path itself.
    if (places.launcher.string().find('%') != std::string::npos)
        out << "GNOME's menus do not start a program whose path holds a %: a folder without one "
               "serves every desktop.\n";
    // A file left alone gives 1 although the rest was installed.
    return leftAlone ? 1 : 0;
}

// Goes by the manifest alone, not by sources(), so it also removes files that an earlier install
// listed under other names.
int uninstallDesktop(const DesktopPlaces& places, std::ostream& out, std::ostream& err) {
    Manifest m;
    std::string fault;
    if (!readManifest(places.manifest, m, fault)) {
        err << "teien: " << fault << '\n';
        return 1;
    }
    // readManifest succeeds for a missing file too, so this test tells "never installed" from an
    // empty list.
    if (!fs::exists(places.manifest)) {
        out << "Nothing to remove: teien --install-desktop has written nothing here ("
            << places.manifest.string() << " lists what it writes).\n";
        return 0;
    }
    for (const auto& [file, hash] : m.files) {
        const std::optional<std::string> there = contentOf(file);
        if (!there) {
            // symlink_status looks at the link itself, so a link whose target is gone is reported
            // as kept rather than as already gone.
            if (!fs::exists(fs::symlink_status(file)))
                out << "already gone " << file.string() << '\n';
            else
                out << "kept " << file.string() << ": it is no longer the file Teien wrote\n";
        } else if (sha256(*there) != hash) {
            out << "kept " << file.string() << ": it was changed since Teien wrote it\n";
        } else {
            std::error_code ec;
            // False without an error means the file vanished in the meantime, which is as good as
            // removed.
            if (!fs::remove(file, ec) && ec) {
                err << "teien: cannot remove " << file.string() << ": " << ec.message() << '\n';
                return 1;
            }
            out << "removed " << file.string() << '\n';
        }
    }
    std::error_code ec;
    // Removed only after the files: had one of them failed, the manifest would remain for another
    // try, which reports those removed before as already gone.
    if (!fs::remove(places.manifest, ec) && ec) {
        err << "teien: cannot remove " << places.manifest.string() << ": " << ec.message() << '\n';
        return 1;
    }
    // With no entry left, the associations' cache lists nothing: it goes too.
    const fs::path applications = places.dataHome / "applications";
    // Counts anyone's entries, not just Teien's. A missing folder gives an empty iteration and
    // leaves this false. The cache is dealt with before the folders, as it would keep applications
    // from being empty.
    bool entries = false;
    for (const auto& e : fs::directory_iterator(applications, ec))
        entries = entries || e.path().extension() == ".desktop";
    if (entries)
        refreshAssociations(applications, out);
    else
        fs::remove(applications / "mimeinfo.cache", ec);
    // Deepest first: a folder goes only when it is empty.
    for (auto it = m.folders.rbegin(); it != m.folders.rend(); ++it)
        if (fs::is_directory(*it, ec) && fs::is_empty(*it, ec) && fs::remove(*it, ec))
            out << "removed the folder " << it->string() << '\n';
    // Files and folders that were kept do not count as failures.
    return 0;
}

} // namespace teien::library
