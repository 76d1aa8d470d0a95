#include "platform/GameFolder.h"

#include "platform/Sjis.h"

#include <QString>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace teien {

GameFolder::GameFolder(fs::path root) : root_(fs::absolute(std::move(root)).lexically_normal()) {}

namespace {

// Splits a game path into its components below the game folder; false when it leaves it.
bool components(const std::string& gamePath, std::vector<std::string>& out) {
    std::string rest = gamePath;
    const std::string root = GameFolder::kRoot;
    if (rest.compare(0, root.size(), root) == 0)
        rest = rest.substr(root.size());
    else if (!rest.empty() && (rest[0] == '\\' || rest[0] == '/'))
        return false;                                     // absolute
    if (rest.size() >= 2 && rest[1] == ':') return false; // drive letter
    std::string part;
    auto flush = [&]() -> bool {
        if (part.empty() || part == ".") {
        } else if (part == "..") {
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
    return flush();
}

QString folded(const std::string& utf8) {
    return QString::fromUtf8(utf8).toCaseFolded();
}

// The entries of dir whose names match the CP932 component, the exact spelling first.
std::vector<fs::path> matchEntries(const fs::path& dir, const std::string& component) {
    std::vector<fs::path> out;
    const std::string asUtf8 = sjis::toUtf8(component);
    std::error_code ec;
    for (const auto& exact : {dir / asUtf8, dir / component})
        if (fs::exists(exact, ec)) out.push_back(exact);
    const QString want = folded(asUtf8);
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        // A name kept on disk in Shift-JIS bytes matches by its decoded form.
        if (name != asUtf8 && name != component &&
            (folded(name) == want || folded(sjis::toUtf8(name)) == want))
            out.push_back(entry.path());
    }
    return out;
}

fs::path matchEntry(const fs::path& dir, const std::string& component) {
    auto all = matchEntries(dir, component);
    return all.empty() ? fs::path() : all.front();
}

// Folders that differ only in case ("Data" and "data") are both searched.
fs::path findFrom(const fs::path& dir, const std::vector<std::string>& parts, std::size_t i) {
    for (const auto& candidate : matchEntries(dir, parts[i])) {
        if (i + 1 == parts.size()) return candidate;
        if (!fs::is_directory(candidate)) continue;
        if (auto found = findFrom(candidate, parts, i + 1); !found.empty()) return found;
    }
    return {};
}

} // namespace

fs::path GameFolder::find(const std::string& gamePath) const {
    std::vector<std::string> parts;
    if (!components(gamePath, parts) || parts.empty()) return {};
    return findFrom(root_, parts, 0);
}

fs::path GameFolder::forWriting(const std::string& gamePath) const {
    std::vector<std::string> parts;
    if (!components(gamePath, parts) || parts.empty()) return {};
    fs::path at = root_;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        at = matchEntry(at, parts[i]);
        if (at.empty()) return {};
    }
    fs::path existing = matchEntry(at, parts.back());
    return existing.empty() ? at / sjis::toUtf8(parts.back()) : existing;
}

std::string readFileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::system_error(errno ? errno : ENOENT, std::generic_category(), file.string());
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeFileAtomically(const fs::path& file, const std::string& bytes) {
    const fs::path tmp = file.parent_path() / ("." + file.filename().string() + ".tmp");
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), file.string());
    const char* p = bytes.data();
    std::size_t left = bytes.size();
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
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        throw std::system_error(err, std::generic_category(), file.string());
    }
    // The rename itself must reach the disk for the new content to survive a power cut.
    int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace teien
