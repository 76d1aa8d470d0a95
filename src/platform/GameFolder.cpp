// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/GameFolder.h"

#include "platform/Sjis.h"
#include "platform/TempFile.h"

#include <QString>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace teien {

// Turns a path as the game writes it into a file on disk, and reads or replaces whole files.
// components() splits the path and refuses one that climbs out; findFrom() then goes down from
// root_ one component at a time, with matchEntries() listing the candidates at each level. Names
// given to setRecordFolder() go to recordDir_ instead: first for lookups, exclusively for writes.
// Folders are listed anew at each lookup, so nothing here goes stale when files change. The root
// is made absolute once, so a later change of working directory does not move it.
GameFolder::GameFolder(fs::path root) : root_(fs::absolute(std::move(root)).lexically_normal()) {}

namespace {

// Splits a game path into its components below the game folder; false when it leaves it.
bool components(const std::string& gamePath, std::vector<std::string>& out) {
    std::string rest = gamePath;
    const std::string root = GameFolder::kRoot;
    // After the prefix a leading separator is fine: "%GAME%\Data" leaves "\Data", whose empty
    // first part flush() drops. Without the prefix the same separator makes the path absolute.
    if (rest.compare(0, root.size(), root) == 0)
        rest = rest.substr(root.size());
    else if (!rest.empty() && (rest[0] == '\\' || rest[0] == '/'))
        return false;                                     // absolute
    if (rest.size() >= 2 && rest[1] == ':') return false; // drive letter
    std::string part;
    auto flush = [&]() -> bool {
        if (part.empty() || part == ".") {
        } else if (part == "..") {
            // ".." may only undo a component already taken: "Data\..\x" gives {"x"}, while "..\x"
            // is refused at once, even if later components would lead back in.
            if (out.empty()) return false;
            out.pop_back();
        } else {
            out.push_back(part);
        }
        part.clear();
        return true;
    };
    for (std::size_t i = 0; i < rest.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(rest[i]);
        if (sjis::isLeadByte(c) && i + 1 < rest.size()) {
            part += rest[i];
            part += rest[++i]; // a trail byte may be 0x5C and is no separator
        } else if (c == '\\' || c == '/') {
            if (!flush()) return false;
        } else {
            part += static_cast<char>(c);
        }
    }
    // The last component has no separator after it, so it is stored here. An empty path succeeds
    // with no components, which is why callers also test parts.empty().
    return flush();
}

// Folding works on decoded characters, so full-width letters match without regard to case as well
// as ASCII ones.
QString folded(const std::string& utf8) {
    return QString::fromUtf8(utf8).toCaseFolded();
}

// A folder that cannot be opened gives an empty list, not an exception. The order is whatever the
// file system returns, so callers must not rely on it.
std::vector<std::string> entryNames(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        names.push_back(entry.path().filename().string());
    return names;
}

// An entry that matches a component, with the mangling it was found through, if any.
struct Candidate {
    fs::path path;
    std::optional<MangledName> mangled;
};

// Follows the part of a mangled form from byte `at` down the folders a split name made.
void matchForm(const fs::path& dir, const std::vector<std::string>& names,
               const std::string& component, const mangling::Form& form, std::size_t at,
               const std::string& stored, std::vector<Candidate>& out) {
    // No "/" from here on means this is the form's last piece, and a match is a result; otherwise
    // the match must be a folder to go down into.
    const std::size_t slash = form.bytes.find('/', at);
    for (const std::string& name : names) {
        if (!mangling::matchesAt(form, at, name)) continue;
        const fs::path path = dir / name;
        if (slash == std::string::npos) {
            // Two forms can lead to the same entry; the first, in the order of mangling::forms(),
            // gives the recorded kind.
            const bool seen = std::any_of(out.begin(), out.end(),
                                          [&](const Candidate& c) { return c.path == path; });
            if (!seen) out.push_back({path, MangledName{component, form.kind, stored + name}});
        } else if (std::error_code ec; fs::is_directory(path, ec)) {
            // For 0x95 0x5C ".txt" split at the 0x5C, the form is 0x95 "/.txt": the folder 0x95
            // matches at byte 0, and the search goes on inside it at byte 2 with 0x95 "/" as
            // stored.
            matchForm(path, entryNames(path), component, form, slash + 1, stored + name + "/", out);
        }
    }
}

// The entries of dir whose names match the CP932 component, the exact spelling first; only when
// none does, the entries under a mangled form of it.
std::vector<Candidate> matchEntries(const fs::path& dir, const std::string& component) {
    std::vector<Candidate> out;
    const std::string asUtf8 = sjis::toUtf8(component);
    std::error_code ec;
    // An ASCII name is spelled alike both ways and is then listed twice; callers take the first
    // candidate that works, so the repeat does not change the result.
    for (const auto& exact : {dir / asUtf8, dir / component})
        if (fs::exists(exact, ec)) out.push_back({exact, {}});
    const QString want = folded(asUtf8);
    const std::vector<std::string> names = entryNames(dir);
    for (const std::string& name : names) {
        // A name kept on disk in Shift-JIS bytes matches by its decoded form.
        if (name != asUtf8 && name != component &&
            (folded(name) == want || folded(sjis::toUtf8(name)) == want))
            out.push_back({dir / name, {}});
    }
    if (out.empty())
        for (const mangling::Form& form : mangling::forms(component))
            matchForm(dir, names, component, form, 0, "", out);
    return out;
}

// The best single match, in the order of matchEntries(), for callers that need one entry and not
// the mangling behind it.
fs::path matchEntry(const fs::path& dir, const std::string& component) {
    auto all = matchEntries(dir, component);
    return all.empty() ? fs::path() : all.front().path;
}

// Folders that differ only in case ("Data" and "data") are both searched.
Lookup findFrom(const fs::path& dir, const std::vector<std::string>& parts, std::size_t i) {
    // Depth first: a candidate whose folder lacks the rest of the path is given up and the next
    // one tried. Needs i < parts.size(), so callers turn away empty paths first.
    for (auto& candidate : matchEntries(dir, parts[i])) {
        Lookup found;
        if (i + 1 == parts.size()) {
            found.path = candidate.path;
        } else {
            if (std::error_code ec; !fs::is_directory(candidate.path, ec)) continue;
            found = findFrom(candidate.path, parts, i + 1);
            if (found.path.empty()) continue;
        }
        // The deeper components have already added theirs, so inserting at the front leaves the
        // list in path order. Abandoned candidates leave nothing in it.
        if (candidate.mangled)
            found.mangled.insert(found.mangled.begin(), std::move(*candidate.mangled));
        return found;
    }
    return {};
}

} // namespace

// An empty dir turns the redirection off, as isRecord() tests for it.
void GameFolder::setRecordFolder(fs::path dir, std::vector<std::string> names) {
    recordDir_ = std::move(dir);
    recordNames_ = std::move(names);
}

// Latin-1 makes one character of each byte, so no name can fail to decode.
std::string GameFolder::recordName(const std::string& component) const {
    const QString name = QString::fromLatin1(component).toCaseFolded();
    for (const auto& record : recordNames_)
        if (QString::fromLatin1(record).toCaseFolded() == name) return record;
    return {};
}

// Tested after "." and ".." are resolved: "Data\..\save" can be a record, "Data\save" cannot.
bool GameFolder::isRecord(const std::vector<std::string>& parts) const {
    return !recordDir_.empty() && parts.size() == 1 && !recordName(parts[0]).empty();
}

fs::path GameFolder::find(const std::string& gamePath) const {
    return findDetailed(gamePath).path;
}

Lookup GameFolder::findDetailed(const std::string& gamePath) const {
    std::vector<std::string> parts;
    if (!components(gamePath, parts) || parts.empty()) return {};
    std::error_code ec;
    // A record not yet written to recordDir_, or a folder not yet made, falls through to the game
    // folder's own copy.
    if (isRecord(parts) && fs::is_directory(recordDir_, ec))
        if (auto kept = matchEntry(recordDir_, parts[0]); !kept.empty()) return {kept, {}};
    return findFrom(root_, parts, 0);
}

// Decided from the text alone, without touching the disk. The game folder itself has no components
// and gives false.
bool GameFolder::contains(const std::string& gamePath) const {
    std::vector<std::string> parts;
    return components(gamePath, parts) && !parts.empty();
}

fs::path GameFolder::forWriting(const std::string& gamePath) const {
    std::vector<std::string> parts;
    if (!components(gamePath, parts) || parts.empty()) return {};
    if (isRecord(parts)) {
        std::error_code ec;
        fs::create_directories(recordDir_, ec);
        if (ec) return {};
        fs::path existing = matchEntry(recordDir_, parts[0]);
        // A new record takes the spelling from recordNames_, not the case the game happened to
        // use.
        return existing.empty() ? recordDir_ / recordName(parts[0]) : existing;
    }
    fs::path at = root_;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        // Takes the first match at each level and does not go back to try another, unlike
        // findFrom().
        at = matchEntry(at, parts[i]);
        if (at.empty()) return {};
    }
    fs::path existing = matchEntry(at, parts.back());
    // A new file gets a UTF-8 name, the spelling matchEntries() tries first.
    return existing.empty() ? at / sjis::toUtf8(parts.back()) : existing;
}

std::string readFileBytes(const fs::path& file) {
    // The path's own bytes go to open(): a name on disk need not be valid UTF-8.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), file.string());
    std::string bytes;
    struct stat st {};
    // The size only saves reallocations; the loop reads to the end of the file, whatever fstat()
    // said.
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(st.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            bytes.append(chunk, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            // Saved first, because close() may overwrite errno.
            const int err = errno;
            ::close(fd);
            throw std::system_error(err, std::generic_category(), file.string());
        }
    }
    ::close(fd);
    return bytes;
}

void writeFileAtomically(const fs::path& file, const std::string& bytes) {
    fs::path tmp;
    int fd = createTemporary(file, tmp);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), file.string());
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    // write() may take only part of the bytes, so the loop goes on from where it stopped.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            throw std::system_error(err, std::generic_category(), file.string());
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        throw std::system_error(err, std::generic_category(), file.string());
    }
    // The bytes were flushed before this step; otherwise the new name could reach the disk ahead
    // of its content. rename() swaps the name in one step, so readers see the old file or the new
    // one.
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        throw std::system_error(err, std::generic_category(), file.string());
    }
    removeLeftovers(file);
    // The rename itself must reach the disk for the new content to survive a power cut.
    int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new content is already in place, so failing to open the folder is not reported as a
    // failed write.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace teien
