// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/ArchiveImport.h"

#include "library/ArchiveReader.h"
#include "library/EntryName.h"
#include "library/ImportedGames.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace teien::library {

namespace fs = std::filesystem;

namespace {

std::string inQuotes(std::string_view utf8) {
    return "\"" + printableName(utf8) + "\"";
}

// Only the archive's name is lowered, so root must be given in lower case: "Game.EXE" matches
// "game.exe", but a root of "Game.exe" would match nothing.
bool isRootFile(const std::string& name, std::string_view root) {
    if (name.size() != root.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != root[i]) return false;
    return true;
}

// Null means that the type is accepted. The hard link is asked about first, so it is refused
// whatever type the entry gives.
const char* refusalOfType(const ArchiveEntry& e) {
    if (e.hardLink) return "is a hard link";
    switch (e.type) {
    case ArchiveEntry::Type::File:
    case ArchiveEntry::Type::Folder:
        return nullptr;
    case ArchiveEntry::Type::SymbolicLink:
        return "is a symbolic link";
    case ArchiveEntry::Type::Device:
        return "is a device";
    case ArchiveEntry::Type::Pipe:
        return "is a named pipe";
    case ArchiveEntry::Type::Socket:
        return "is a socket";
    default:
        return "is not a file";
    }
}

// A folder's name in the library: readable, never hidden, never a path.
std::string folderName(std::string name) {
    // Leading dots and spaces go first, then slashes and control characters become underscores: "
    // .a/b" ends as "a_b". A name of dots alone ends empty and becomes "game".
    while (!name.empty() && (name.front() == '.' || name.front() == ' '))
        name.erase(0, 1);
    // Without the unsigned cast, bytes of UTF-8 text could count as negative and be replaced as
    // control characters.
    for (char& c : name)
        if (c == '/' || static_cast<unsigned char>(c) < 0x20) c = '_';
    return name.empty() ? "game" : name;
}

// Moves `from` to gamesDir/NAME, or NAME (2), NAME (3)… when taken.
fs::path moveToUniqueName(const fs::path& from, const fs::path& gamesDir, const std::string& name) {
    for (int n = 1; n < 10000; ++n) {
        const fs::path to = gamesDir / (n == 1 ? name : name + " (" + std::to_string(n) + ")");
        // The kernel checks for a taken name and moves in one step, so an existing game is not
        // overwritten.
        int r = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
        if (r != 0 && errno == EINVAL) { // a file system without RENAME_NOREPLACE
            std::error_code ec;
            // Sets the same errno as the kernel would for a taken name, so the lines below treat
            // both ways alike.
            r = fs::exists(to, ec) ? (errno = EEXIST, -1) : std::rename(from.c_str(), to.c_str());
        }
        if (r == 0) return to;
        // Only a taken name is worth another number. Anything else gives up with an empty path and
        // errno left for the caller's message.
        if (errno != EEXIST && errno != ENOTEMPTY) return {};
    }
    return {};
}

// Runs one import: look for an earlier import, unpack into a scratch folder, then move the game's
// folder out under its own name. The members gather state over the run, so an Importer serves for
// a single run() only. The options are held by reference and must outlive it.
class Importer {
  public:
    Importer(const fs::path& archive, const ImportOptions& options)
        : archive_(archive), options_(options), shown_(inQuotes(decodeRawName(archive.string()))) {}

    ImportResult run() {
        struct stat st {};
        const int fd = ::open(archive_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            const std::string why = fd < 0 ? std::strerror(errno) : "not a file";
            if (fd >= 0) ::close(fd);
            return fail(shown_ + ": cannot be read: " + why);
        }
        ::close(fd);
        // Kept as the upper bound for the progress reported while unpacking.
        progress_.archiveSize = static_cast<std::uint64_t>(st.st_size);

        std::error_code ec;
        fs::create_directories(options_.gamesDir, ec);
        // identity_ is handed over to be filled in along the way; extract() asks the reader for it
        // only if the hash is still empty. A known game returns here, before any scratch folder
        // exists.
        if (fs::path known = findImported(options_.gamesDir, archive_, &identity_);
            !known.empty()) {
            result_.ok = result_.reused = true;
            result_.game = known;
            return result_;
        }
        // The scratch folder lies inside gamesDir because a rename cannot cross file systems.
        // mkdtemp writes the final name over the X's, so the string must be mutable.
        std::string scratch = (options_.gamesDir / ".import-XXXXXX").string();
        if (!::mkdtemp(scratch.data()))
            return fail("cannot make a folder in " + inQuotes(options_.gamesDir.string()) + ": " +
                        std::strerror(errno));
        scratch_ = scratch;
        const fs::space_info space = fs::space(options_.gamesDir, ec);
        // When the free space cannot be learned, the largest value leaves maxTotalBytes as the
        // only cap.
        freeSpace_ = ec ? UINT64_MAX : space.available;

        if (!extract()) return fail(error_);
        if (!haveRoot_) {
            // Set before fail(), which leaves this flag and the list of refused entries as they
            // are.
            result_.noRoot = true;
            return fail(shown_ + ": no \"" + options_.rootFile +
                        "\" in it: the archive holds no game of this engine");
        }
        const fs::path root = rootPath();
        // Written before the move, so that the marker is dealt with before the game appears under
        // its final name.
        writeSourceMarker(root, identity_);
        // With the root file at the top of the archive there is no folder to name the game after,
        // so the archive's own name serves. For "a/b/game.exe" the name is "b".
        const std::string name =
            root == scratch_ ? decodeRawName(archive_.stem().string()) : rootParts_.back();
        result_.game = moveToUniqueName(root, options_.gamesDir, folderName(name));
        if (result_.game.empty())
            return fail("cannot move the game into " + inQuotes(options_.gamesDir.string()) + ": " +
                        std::strerror(errno));
        // Clears what lay outside the game's folder. If the scratch folder itself was moved,
        // nothing is left to remove.
        fs::remove_all(scratch_, ec);
        result_.ok = true;
        return result_;
    }

  private:
    // Returns false only with error_ set, which run() passes to fail().
    bool extract() {
        ArchiveReader reader(archive_);
        std::string last;
        for (;;) {
            const ArchiveReader::Next n = reader.next();
            // The clamp keeps the bytes read from passing the archive's size in a progress
            // display.
            progress_.archiveBytesRead = std::min(reader.position(), progress_.archiveSize);
            if (n == ArchiveReader::Next::End) {
                report();
                if (identity_.hash.empty()) identity_ = reader.identity();
                return true;
            }
            if (n == ArchiveReader::Next::Error) {
                if (!reader.recognised())
                    return setError(shown_ + ": not an archive Teien can read (" + reader.error() +
                                    ")");
                return setError(shown_ + ": damaged " +
                                (last.empty() ? "at its start" : "after " + inQuotes(last)) + ": " +
                                reader.error());
            }
            // Noted before the entry is unpacked, so that damage met in a later header can be
            // placed after the last entry reached.
            last = reader.name();
            report();
            if (!entry(reader)) return false;
        }
    }

    // True means carry on, and that includes an entry that was refused and skipped. False ends the
    // whole import. Name and type are checked before anything is made on disk.
    bool entry(ArchiveReader& reader) {
        const ArchiveEntry& e = reader.entry();
        const bool folder = e.type == ArchiveEntry::Type::Folder;
        const EntryName name = checkEntryName(reader.name());
        if (!name.refusal.empty()) return refuse(reader.name(), name.refusal);
        if (const char* why = refusalOfType(e)) return refuse(reader.name(), why);
        // A folder without parts is the scratch folder itself, which already exists.
        if (name.parts.empty()) return folder ? true : refuse(reader.name(), "has no name");
        if (e.encrypted)
            return setError(shown_ + ": " + inQuotes(reader.name()) +
                            " is encrypted; Teien cannot read it");
        fs::path path = scratch_;
        for (const std::string& component : name.parts)
            path /= component;
        std::error_code ec;
        if (folder) {
            fs::create_directories(path, ec);
            return ec ? refuse(reader.name(), "cannot be made: " + ec.message()) : true;
        }
        // An archive may list a file without listing its folders, or before them.
        fs::create_directories(path.parent_path(), ec);
        if (ec) return refuse(reader.name(), "cannot be made: " + ec.message());
        // A declared size over the limit stops the import before the file is created. An
        // undeclared one is caught by grow() as the data arrives.
        if (e.sizeKnown && static_cast<std::uint64_t>(e.size) > options_.maxEntryBytes)
            return tooLarge(reader.name());
        // O_EXCL makes a second entry of the same name fail, so the first copy stays as it was
        // written.
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) {
            if (errno == EEXIST) return refuse(reader.name(), "is in the archive twice");
            // These concern this one name, so the entry is skipped. Other errors, such as a full
            // disk, would hit later entries too and end the import.
            if (errno == ENAMETOOLONG || errno == EISDIR || errno == ENOTDIR)
                return refuse(reader.name(),
                              std::string("cannot be made: ") + std::strerror(errno));
            return setError("cannot write " + inQuotes(path.string()) + ": " +
                            std::strerror(errno));
        }
        const bool ok = copyData(reader, fd);
        ::close(fd);
        if (!ok) return false;
        ++progress_.files;
        // The shallowest root file wins, and the first one at equal depth. After "a/b/game.exe"
        // with two folders, "game.exe" with none takes over. This comes after the copy, so only a
        // file written in full counts.
        if (isRootFile(name.parts.back(), options_.rootFile) &&
            (!haveRoot_ || name.parts.size() - 1 < rootParts_.size())) {
            rootParts_.assign(name.parts.begin(), name.parts.end() - 1);
            haveRoot_ = true;
        }
        return true;
    }

    // Streams one entry to disk in the blocks libarchive hands out.
    bool copyData(ArchiveReader& reader, int fd) {
        // end is the furthest byte counted for this entry so far, which grow() moves forward.
        std::uint64_t end = 0, sinceReport = 0;
        for (;;) {
            const void* data;
            std::size_t size;
            std::int64_t offset;
            const Archive::Step r = reader.readBlock(&data, &size, &offset);
            if (r == Archive::Step::End) break;
            if (r != Archive::Step::Ok)
                return setError(shown_ + ": damaged at " + inQuotes(reader.name()) + ": " +
                                reader.error());
            // The limits are checked before the block is written. The sign is tested first, so a
            // negative offset is never cast for grow().
            if (offset < 0 || !grow(static_cast<std::uint64_t>(offset) + size, end, reader))
                return offset < 0 ? tooLarge(reader.name()) : false;
            // Each block goes to its own offset, so a gap between blocks is left as a hole. A
            // short write continues from where it stopped.
            for (std::size_t done = 0; done < size;) {
                const ssize_t w = ::pwrite(fd, static_cast<const char*>(data) + done, size - done,
                                           offset + static_cast<off_t>(done));
                if (w < 0 && errno == EINTR) continue;
                if (w <= 0)
                    return setError("cannot write " + inQuotes(reader.name()) + " from " + shown_ +
                                    ": " + std::strerror(errno));
                done += static_cast<std::size_t>(w);
            }
            // Large entries report after roughly every 8 MiB of data, not just once per entry.
            if ((sinceReport += size) >= (std::uint64_t{8} << 20)) {
                sinceReport = 0;
                progress_.archiveBytesRead = std::min(reader.position(), progress_.archiveSize);
                report();
            }
        }
        // A sparse entry may end in a hole.
        const std::int64_t declared = reader.entry().size;
        // With 10 MiB declared and data ending at 4 MiB, the last 6 MiB are counted against the
        // caps and ftruncate then extends the file to its full length.
        if (reader.entry().sizeKnown && declared > 0 &&
            static_cast<std::uint64_t>(declared) > end) {
            if (!grow(static_cast<std::uint64_t>(declared), end, reader)) return false;
            if (::ftruncate(fd, static_cast<off_t>(declared)) != 0)
                return setError("cannot write " + inQuotes(reader.name()) + ": " +
                                std::strerror(errno));
        }
        return true;
    }

    // Counts a file growing to newEnd against the caps (a hole counts as if written).
    bool grow(std::uint64_t newEnd, std::uint64_t& end, const ArchiveReader& reader) {
        // Only growth counts: going from 100 to 150 adds 50, and a block that lies within what was
        // already counted adds nothing.
        if (newEnd <= end) return true;
        if (newEnd > options_.maxEntryBytes) return tooLarge(reader.name());
        // The free space was measured once, before unpacking, so it is compared with the total of
        // all entries and not with what is left now. Reaching the cap exactly is allowed.
        const std::uint64_t totalCap = std::min(options_.maxTotalBytes, freeSpace_);
        if (progress_.bytes + (newEnd - end) > totalCap) {
            const bool disk = freeSpace_ < options_.maxTotalBytes;
            return setError(
                shown_ + ": unpacked, it would fill more than " +
                (disk ? "the free space on the disk (" + formatBytes(freeSpace_) + ")"
                      : "the limit of " + formatBytes(options_.maxTotalBytes) + " in all") +
                "; stopped at " + inQuotes(reader.name()));
        }
        progress_.bytes += newEnd - end;
        end = newEnd;
        return true;
    }

    bool tooLarge(const std::string& entry) {
        return setError(shown_ + ": " + inQuotes(entry) + " is larger than the limit of " +
                        formatBytes(options_.maxEntryBytes) + " for one file");
    }

    // Returns true so that entry() skips this one and goes on. The same name with the same reason
    // is listed once.
    bool refuse(const std::string& entry, const std::string& why) {
        std::string line = inQuotes(entry) + " " + why;
        if (seen_.insert(line).second) result_.refused.push_back(std::move(line));
        return true;
    }

    // Always false, so that callers can return it directly.
    bool setError(std::string message) {
        error_ = std::move(message);
        return false;
    }

    // Removes the scratch folder with all that was unpacked. It is still unset if the failure came
    // before mkdtemp succeeded.
    ImportResult fail(std::string message) {
        std::error_code ec;
        if (!scratch_.empty()) fs::remove_all(scratch_, ec);
        result_.ok = false;
        result_.game.clear();
        result_.error = std::move(message);
        return result_;
    }

    void report() {
        if (options_.progress) options_.progress(progress_);
    }

    // The scratch folder itself when rootParts_ is empty.
    fs::path rootPath() const {
        fs::path p = scratch_;
        for (const std::string& component : rootParts_)
            p /= component;
        return p;
    }

    const fs::path archive_;
    const ImportOptions& options_;
    const std::string shown_;
    ImportResult result_;
    ImportProgress progress_;
    ArchiveIdentity identity_;
    fs::path scratch_;
    std::uint64_t freeSpace_ = UINT64_MAX;
    std::string error_;
    std::set<std::string> seen_;
    std::vector<std::string> rootParts_;
    bool haveRoot_ = false;
};

} // namespace

ImportResult importArchive(const fs::path& archive, const ImportOptions& options) {
    return Importer(archive, options).run();
}

bool looksLikeArchive(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return false;
    ArchiveReader reader(file);
    // The first header has to be read before recognised() is asked. The result is ignored, as only
    // the format matters here.
    reader.next();
    return reader.recognised();
}

// Divides by 1024 until the value is below it or TiB is reached. One decimal is shown below 10:
// 1536 gives "1.5 KiB", 10240 gives "10 KiB" and 1 gives "1 byte".
std::string formatBytes(std::uint64_t n) {
    const char* units[] = {"", "KiB", "MiB", "GiB", "TiB"};
    double v = static_cast<double>(n);
    int u = 0;
    while (v >= 1024 && u < 4) {
        v /= 1024;
        ++u;
    }
    char buf[32];
    if (u == 0)
        std::snprintf(buf, sizeof buf, n == 1 ? "%llu byte" : "%llu bytes",
                      static_cast<unsigned long long>(n));
    else
        std::snprintf(buf, sizeof buf, v < 10 ? "%.1f %s" : "%.0f %s", v, units[u]);
    return buf;
}

} // namespace teien::library
