// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/PackFiles.h"

#include "platform/Excerpt.h"
#include "platform/GameFolder.h"
#include "platform/Sjis.h"
#include "platform/SmallFile.h"
#include "translation/Pack.h"

#include <QFile>
#include <QFontDatabase>
#include <QImageReader>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace teien::check {

namespace fs = std::filesystem;

namespace {

// A font needs no more; a larger file is no font of a pack.
constexpr std::size_t kMostFontBytes = std::size_t(256) << 20;

// A name within the pack as a message shows it: it may hold any bytes.
std::string shownIn(const fs::path& pack, const fs::path& file) {
    // lexically_relative compares the text of the two paths and never touches the disk, so a link
    // is named as itself, not as what it points to.
    return Excerpt(file.lexically_relative(pack).string(), 200);
}

// What a file that is neither a regular file nor a folder is, for a message.
std::string kindOf(fs::file_type type) {
    switch (type) {
    case fs::file_type::fifo:
        return "a named pipe";
    case fs::file_type::socket:
        return "a socket";
    case fs::file_type::block:
    case fs::file_type::character:
        return "a device";
    default:
        // Also reached for the types none and unknown, which a status call gives when it cannot
        // learn what the file is.
        return "not a regular file";
    }
}

// The size a picture's header gives, nothing decoded; invalid when it is no picture. Opened
// without waiting on a FIFO, and read only when it is a regular file.
QSize pictureSize(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st {};
    QFile device;
    // The order matters: fstat looks at the descriptor already open, so the file tested is the
    // file read, and QFile takes the descriptor only after that test. Once open succeeds,
    // AutoCloseHandle leaves the closing to the QFile; until then it is closed by hand.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        !device.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    // A QSize is invalid by default, so a file that cannot be opened and one whose header gives no
    // size look the same to callers, who test isValid().
    return QImageReader(&device).size();
}

// Whether a picture of this size is more than the player decodes: it would show none.
bool tooLarge(QSize size) {
    // Qt gives the limit in megabytes, and 0 means no limit. At 4 bytes a pixel, a limit of 256
    // allows 268435456 bytes: 8192x8192 just fits and 8193x8192 does not. The product is taken in
    // 64 bits because two large int sides would overflow.
    const qint64 limit = qint64(QImageReader::allocationLimit()) << 20;
    return limit > 0 && qint64(size.width()) * size.height() * 4 > limit;
}

std::string sizeText(QSize size) {
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

// Used for folders under pictures/design/, where no file of the game can tell whether a picture
// was meant. Case does not matter: "cover.PNG" counts, while a name without an extension does not.
bool namedAsPicture(const fs::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    // The unsigned char parameter above matters: std::tolower is undefined for the negative values
    // that bytes over 127 have where char is signed.
    return ext == ".png" || ext == ".jpg" || ext == ".bmp";
}

} // namespace

void CheckPackLinks(const fs::path& pack, std::vector<Problem>& out) {
    std::vector<std::string> links;
    std::error_code ec;
    // By default this iterator does not enter linked folders, so a link to a folder is listed once
    // and a link back to a parent cannot make the walk endless.
    for (auto it = fs::recursive_directory_iterator(pack, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_symlink(ec)) links.push_back(shownIn(pack, it->path()));
    // Directory order is unspecified; sorting gives the same report on each run.
    std::sort(links.begin(), links.end());
    for (const std::string& link : links)
        out.push_back({link, 0, Severity::Error,
                       "a symbolic link: nothing of a pack is read outside it, so the player "
                       "does not follow it"});
}

void CheckPackFonts(const fs::path& pack, std::vector<Problem>& out) {
    std::error_code ec;
    // Looks at the pack's top folder only, not at folders within it. If the pack cannot be opened,
    // the iterator starts at its end and nothing is reported here.
    for (const fs::directory_entry& e : fs::directory_iterator(pack, ec)) {
        if (!translation::IsFontFile(e.path())) continue;
        const std::string shown = shownIn(pack, e.path());
        // symlink_status does not follow links, so a link to a good font is still seen as a link.
        const fs::file_type type = e.symlink_status(ec).type();
        if (type == fs::file_type::symlink) continue; // told as a link
        if (type != fs::file_type::regular) {
            out.push_back(
                {shown, 0, Severity::Error,
                 (type == fs::file_type::directory ? std::string("a folder") : kindOf(type)) +
                     ", not a font: the player does not use it"});
            continue;
        }
        std::string bytes;
        try {
            bytes = readSmallFile(e.path(), kMostFontBytes);
        } catch (const std::system_error& fault) {
            out.push_back({shown, 0, Severity::Error, "cannot be read: " + fault.code().message()});
            continue;
        }
        // Qt itself decides whether the bytes are a font, by loading them as the application
        // would; this needs a running QGuiApplication. It returns -1 on failure, and empty data is
        // given the same -1 without asking, so both cases share the branch below.
        const int id = bytes.empty() ? -1
                                     : QFontDatabase::addApplicationFontFromData(
                                           QByteArray(bytes.data(), qsizetype(bytes.size())));
        if (id < 0) {
            out.push_back({shown, 0, Severity::Error,
                           std::string(bytes.empty() ? "empty" : "not a font") +
                               ": the text is drawn in the language's usual font"});
            continue;
        }
        // The font was loaded only as a test; left registered, it would stay available to text
        // drawn later in this process.
        QFontDatabase::removeApplicationFont(id);
    }
}

// Each entry under pictures/ is matched with the game's file at the same relative path, then
// tested for type, readable header, decoded size and equal dimensions. The first test that fails
// gives the entry's one message.
void CheckPackPictures(const fs::path& game, const fs::path& pack, std::vector<Problem>& out) {
    const fs::path pictures = pack / "pictures";
    std::error_code ec;
    const fs::file_type top = fs::symlink_status(pictures, ec).type();
    // The folder is optional, so its absence is no problem, and a link is already reported by
    // CheckPackLinks.
    if (top == fs::file_type::not_found || top == fs::file_type::symlink) return;
    if (top != fs::file_type::directory) {
        out.push_back({"pictures", 0, Severity::Error,
                       kindOf(top) + ", not a folder: none of the pack's pictures are shown"});
        return;
    }
    const GameFolder folder(game);
    // increment() sets ec anew, so an error left by a call in the body does not end the walk; an
    // error of its own does.
    for (auto it = fs::recursive_directory_iterator(pictures, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path relative = it->path().lexically_relative(pictures);
        const std::string shown = "pictures/" + Excerpt(relative.string(), 200);
        // The player's own pictures, by control name: not the game's files.
        const bool design = *relative.begin() == "design";
        // Depth 0 is the "design" entry itself, which is no picture; only what lies inside it is
        // checked.
        if (design && it.depth() == 0) continue;
        const fs::file_type type = it->symlink_status(ec).type();
        if (type == fs::file_type::symlink) continue; // told as a link
        fs::path original;
        if (!design) {
            // Rebuilds the path as the game writes it: "data/a.png" becomes the root followed by
            // "\data\a.png", each part turned from UTF-8 into CP932.
            std::string gamePath = GameFolder::kRoot;
            for (const auto& part : relative)
                gamePath += "\\" + sjis::fromUtf8(part.string());
            original = folder.find(gamePath);
        }
        if (type == fs::file_type::directory) {
            // A folder is wrong only where a picture belongs: under design/ its name tells,
            // elsewhere the game having a regular file at that path. Other folders are simply
            // walked into.
            if (design ? namedAsPicture(relative) : fs::is_regular_file(original, ec))
                out.push_back({shown, 0, Severity::Error,
                               "a folder where a picture should be: the game's own is shown"});
            continue;
        }
        if (type != fs::file_type::regular) {
            out.push_back({shown, 0, Severity::Error,
                           kindOf(type) + ", not a picture: the game's own is shown"});
            continue;
        }
        const QSize size = pictureSize(it->path());
        // Comes before the size tests: with nothing to replace, the state of the pack's own file
        // does not matter. Pictures under design/ have no original and skip both this and the
        // comparison at the end.
        if (!design && original.empty()) {
            out.push_back({shown, 0, Severity::Warning, "the game has no such picture to replace"});
        } else if (!size.isValid()) {
            out.push_back({shown, 0, Severity::Error, "not a picture that can be shown"});
        } else if (tooLarge(size)) {
            out.push_back({shown, 0, Severity::Error,
                           "is " + sizeText(size) +
                               ", too large for the player to show: the game's own is shown"});
        } else if (!design) {
            // If the game's own picture gives no size there is nothing to compare with, so no
            // message is given.
            const QSize want = pictureSize(original);
            if (want.isValid() && want != size)
                out.push_back({shown, 0, Severity::Error,
                               "is " + sizeText(size) + ", the game's picture " + sizeText(want)});
        }
    }
}

} // namespace teien::check
