// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "learner/Cards.h"

#include "library/UserFolders.h"
#include "platform/GameFolder.h"
#include "platform/SmallFile.h"

#include <QBuffer>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <xxhash.h>

namespace fs = std::filesystem;

namespace teien::learner {

namespace {

// Turns a looked-up word into an HTML note and keeps it as one line of a tab-separated file per
// game. CardFile::keep checks the key and the paths, takes a lock, reads the old file and looks
// for the same word in the same sentence. Only then does it call makeNote, store the picture and
// replace the file with the old lines plus the new one. fieldText is what makes this format work:
// it leaves no tab or line break in a value, so a line splits back into exactly its columns.
constexpr const char* kColumns[] = {"Front",   "Back",     "Sentence", "Word",  "Lemma",
                                    "Reading", "Meanings", "Picture",  "Title", "Place"};
constexpr std::size_t kColumnCount = std::size(kColumns);
// Counted from 0 in kColumns. keep compares these two to find a card already kept, so they must
// move with the columns and with the order of the fields in line().
constexpr std::size_t kSentenceColumn = 2, kWordColumn = 3;

// No meanings give an empty field, not an empty list.
std::string meaningsList(const std::vector<std::string>& meanings) {
    if (meanings.empty()) return {};
    std::string out = "<ol>";
    for (const std::string& m : meanings)
        out += "<li>" + fieldText(m) + "</li>";
    return out + "</ol>";
}

// Bolds one occurrence of the word. In 猫と猫 with the word 猫, at = 6 bolds the second one, as each
// character takes 3 bytes; npos bolds the first. The three pieces are escaped separately so that
// the bold tags themselves are not.
std::string markedSentence(const Card& card) {
    std::size_t at = card.at;
    if (card.word.empty()) return fieldText(card.sentence);
    // The size test comes first because compare throws when at is past the end. An offset that
    // does not point at the word falls back to a search.
    if (at > card.sentence.size() || card.sentence.compare(at, card.word.size(), card.word) != 0)
        at = card.sentence.find(card.word);
    if (at == std::string::npos) return fieldText(card.sentence);
    return fieldText(card.sentence.substr(0, at)) + "<b>" + fieldText(card.word) + "</b>" +
           fieldText(card.sentence.substr(at + card.word.size()));
}

// The separator appears only between two non-empty parts, and with neither there is no element at
// all.
std::string source(const Card& card) {
    std::string text = card.title;
    if (!card.title.empty() && !card.place.empty()) text += " · ";
    text += card.place;
    return text.empty() ? std::string() : "<div><small>" + fieldText(text) + "</small></div>";
}

std::string pictureTag(const std::string& name) {
    return name.empty() ? std::string() : "<img src=\"" + fieldText(name) + "\">";
}

std::string systemMessage(int err) {
    return std::error_code(err, std::generic_category()).message();
}

// A key is one plain name: it becomes a file name here and in Anki's media folder.
bool isKey(const std::string& key) {
    // With no slash allowed and no leading dot, a key can neither leave the folder nor name a
    // hidden file or "..".
    if (key.empty() || key.size() > 100 || key.front() == '.') return false;
    for (const char c : key)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.'))
            return false;
    return true;
}

// write may take only part of the bytes, so the loop goes on from where it stopped. An interrupted
// call is repeated; a write of nothing counts as failure, or the loop might not end.
bool writeAll(int fd, const std::string& bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= std::size_t(n);
    }
    return true;
}

// The picture under its name in folder, or beside it under a name of its own when another file
// has that name; never through a link, never over a file. "" with why set when it cannot.
std::string writePicture(const fs::path& folder, const std::string& name, const std::string& png,
                         bool& created, std::string& why) {
    created = false;
    // Drops ".png" so that a number can go before it: after NAME.png come NAME-2.png, NAME-3.png
    // and so on to NAME-20.png. The name must have at least these four characters.
    const std::string stem = name.substr(0, name.size() - 4);
    for (int n = 1; n <= 20; ++n) {
        const std::string candidate = n == 1 ? name : stem + "-" + std::to_string(n) + ".png";
        const fs::path path = folder / candidate;
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            const bool ok = writeAll(fd, png) && ::fsync(fd) == 0;
            // Taken before close and unlink, which may change errno. A picture that was only
            // partly written is removed again.
            const int err = errno;
            ::close(fd);
            created = ok;
            if (ok) return candidate;
            ::unlink(path.c_str());
            why = path.string() + ": " + systemMessage(err);
            return {};
        }
        // O_EXCL reports a link of that name as EEXIST too. Only this error moves on to the next
        // name; a full disk or a forbidden folder would fail for each of them.
        if (errno != EEXIST) {
            why = path.string() + ": " + systemMessage(errno);
            return {};
        }
        // The same screen, kept already for another word of it.
        struct stat st {};
        // The size is compared first, so a file of another length is not read. On a match created
        // stays false, which tells keep that the picture belongs to an earlier card and must not
        // be deleted.
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            std::size_t(st.st_size) == png.size()) {
            try {
                if (readSmallFile(path, png.size()) == png) return candidate;
            } catch (const std::system_error&) {
            }
        }
    }
    why = (folder / name).string() + ": other files have the picture's names";
    return {};
}

// Empty fields are kept, so n tabs give n + 1 fields and an empty line gives one.
std::vector<std::string> splitTabs(std::string_view line) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        // At the last field tab is npos, and the huge count that results is cut by substr to the
        // end of the line.
        out.emplace_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos) return out;
        start = tab + 1;
    }
}

// Holds the lock on an open card file until it goes.
struct LockedFile {
    // -1 until a file is open, so a failed open closes nothing.
    int fd = -1;
    ~LockedFile() {
        if (fd >= 0) ::close(fd); // the lock goes with it
    }
};

} // namespace

// Works byte by byte, which is sound for UTF-8: the bytes of a multi-byte character are all 0x80
// or above and match none of the cases.
std::string fieldText(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        case '\t':
            out += ' ';
            break;
        case '\r':
            // Skips the second half of a CR LF pair, so it gives one break, not two.
            if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
            out += "<br>";
            break;
        case '\n':
            out += "<br>";
            break;
        default:
            // Without the cast, bytes from 0x80 up would be negative where char is signed, and
            // Japanese text would be dropped.
            if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
        }
    }
    return out;
}

// The key only goes into the picture's name and is not checked here; keep does that before it
// calls.
Note makeNote(const Card& card, const std::string& key) {
    Note note;
    note.front = markedSentence(card);
    // The word 食べた with lemma 食べる and reading たべる gives 食べた (食べる) 【たべる】, the first part bold. The
    // lemma is left out when it equals the word, and takes the word's place when there is none.
    std::string head = "<b>" + fieldText(card.word.empty() ? card.lemma : card.word) + "</b>";
    if (!card.lemma.empty() && card.lemma != card.word && !card.word.empty())
        head += " (" + fieldText(card.lemma) + ")";
    if (!card.reading.empty()) head += " 【" + fieldText(card.reading) + "】";
    note.back = "<div>" + head + "</div>" + meaningsList(card.meanings) + source(card);
    if (!card.picture.isNull()) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // If the encoding fails, the note simply has no picture: png and pictureName both stay
        // empty.
        if (card.picture.save(&buffer, "PNG")) {
            note.png.assign(bytes.constData(), std::size_t(bytes.size()));
            // 16 hex digits and the closing zero. The name depends on the bytes, so the same
            // screen gets the same name again and writePicture can reuse its file.
            char hash[17];
            std::snprintf(hash, sizeof hash, "%016llx",
                          static_cast<unsigned long long>(
                              XXH3_64bits(bytes.constData(), std::size_t(bytes.size()))));
            note.pictureName = key + "-" + hash + ".png";
        }
    }
    return note;
}

CardFile::CardFile(fs::path folder, std::string key)
    : folder_(std::move(folder)), key_(std::move(key)) {}

fs::path CardFile::defaultFolder() {
    return library::dataDir() / "cards";
}

fs::path CardFile::file() const {
    return folder_ / (key_ + ".tsv");
}

// keep compares this text byte for byte with the start of an existing file, so any change to it or
// to kColumns makes keep refuse the files written before.
std::string CardFile::header() {
    std::string columns;
    for (const char* c : kColumns)
        columns += (columns.empty() ? "" : "\t") + std::string(c);
    return "#separator:tab\n#html:true\n#columns:" + columns + "\n";
}

// The order must follow kColumns. Back holds the picture as well as the Picture column, so a note
// that shows only Front and Back has it too.
std::string CardFile::line(const Card& card, const Note& note) {
    const std::string fields[] = {note.front,
                                  note.back + pictureTag(note.pictureName),
                                  fieldText(card.sentence),
                                  fieldText(card.word),
                                  fieldText(card.lemma),
                                  fieldText(card.reading),
                                  meaningsList(card.meanings),
                                  pictureTag(note.pictureName),
                                  fieldText(card.title),
                                  fieldText(card.place)};
    // Stops the build when a field is added without its column, or the other way round.
    static_assert(std::size(fields) == kColumnCount);
    std::string out = fields[0];
    for (std::size_t i = 1; i < kColumnCount; ++i)
        out += "\t" + fields[i];
    return out;
}

CardFile::Kept CardFile::keep(const Card& card) const {
    Kept result;
    const fs::path path = file();
    result.file = path;
    // Fills in the shared result, whose file is already set, so each early return names the path.
    const auto refuse = [&](const std::string& why) {
        result.outcome = Kept::Outcome::Refused;
        result.why = why;
        return result;
    };
    if (!isKey(key_)) return refuse("\"" + key_ + "\" is not a game's key");
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) return refuse(folder_.string() + ": " + ec.message());

    // The kind is known before the file is opened: a device may act on being opened.
    struct stat st {};
    // A failing lstat is no error here: the first card of a game has no file yet.
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode))
            return refuse(path.string() + ": a symbolic link; no card is written through it");
        if (!S_ISREG(st.st_mode)) return refuse(path.string() + ": not a regular file");
    }
    // The file itself is replaced whole with each card, so the players who keep cards at once
    // take turns on a lock file of its own beside it.
    const fs::path lockPath = folder_ / ("." + key_ + ".tsv.lock");
    // Declared ahead of the open, so that each return below, refusals included, releases the lock.
    LockedFile lock;
    // Not blocking, should a FIFO have been put there: it is then refused, not waited on.
    lock.fd = ::open(lockPath.c_str(),
                     O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (lock.fd < 0 || ::fstat(lock.fd, &st) != 0 || !S_ISREG(st.st_mode))
        return refuse(lockPath.string() + ": " +
                      (lock.fd < 0 ? systemMessage(errno) : std::string("not a regular file")));
    // Waits until another holder is done. A signal may interrupt the wait, which is then started
    // again.
    while (::flock(lock.fd, LOCK_EX) != 0)
        if (errno != EINTR) return refuse(lockPath.string() + ": " + systemMessage(errno));

    // Read under the lock: what another player kept a moment ago counts.
    std::string bytes;
    if (::lstat(path.c_str(), &st) == 0) {
        // Tested again, since the path may have changed while this call waited for the lock.
        if (!S_ISREG(st.st_mode)) return refuse(path.string() + ": not a regular file");
        try {
            bytes = readSmallFile(path, kCardFileBytes);
        } catch (const std::system_error& e) {
            if (e.code() == std::errc::file_too_large)
                return refuse(path.string() + ": larger than " +
                              std::to_string(kCardFileBytes >> 20) +
                              " MiB; import its cards into Anki and move it away to keep more");
            return refuse(e.what());
        }
    }
    const std::string head = header();
    const std::string leftAlone = "; the file is left as it is";
    // An absent or empty file passes and gets the header with its first card.
    if (!bytes.empty() && bytes.compare(0, head.size(), head) != 0)
        return refuse(path.string() + ": not a card file of Teien's (its first lines differ)" +
                      leftAlone);
    // Appending here would join the new card to the broken line. The check also means that the
    // search for '\n' below finds one for each line.
    if (!bytes.empty() && bytes.back() != '\n')
        return refuse(path.string() + ": its last line is cut off" + leftAlone);
    // The file holds escaped text, so the card is escaped before comparing: A&B is stored as
    // A&amp;B.
    const std::string sentence = fieldText(card.sentence), word = fieldText(card.word);
    std::size_t number = 3; // the header's lines
    for (std::size_t pos = bytes.empty() ? 0 : head.size(); pos < bytes.size();) {
        const std::size_t end = bytes.find('\n', pos);
        const std::string_view text(bytes.data() + pos, end - pos);
        pos = end + 1;
        ++number;
        if (text.empty()) continue;
        const std::vector<std::string> fields = splitTabs(text);
        // One foreign line refuses the whole file, though only if it comes before a match, as the
        // search ends there.
        if (fields.size() != kColumnCount)
            return refuse(path.string() + ":" + std::to_string(number) +
                          ": not a card line of Teien's" + leftAlone);
        if (fields[kSentenceColumn] == sentence && fields[kWordColumn] == word) {
            result.outcome = Kept::Outcome::AlreadyKept;
            return result;
        }
    }

    Note note = makeNote(card, key_);
    std::string pictureWhy;
    // True only if this call created the file. The picture is stored before the card line, so no
    // line is written for a picture that could not be saved.
    bool pictureWritten = false;
    if (!note.png.empty()) {
        // The name may come back with a number added, so it has to be set before line() puts it
        // into the card.
        note.pictureName =
            writePicture(folder_, note.pictureName, note.png, pictureWritten, pictureWhy);
        if (note.pictureName.empty()) return refuse(pictureWhy);
    }
    // The old cards and the new one, replacing the file whole: a crash leaves one or the other.
    const std::string content = (bytes.empty() ? head : std::move(bytes)) + line(card, note) + "\n";
    try {
        writeFileAtomically(path, content);
    } catch (const std::system_error& e) {
        // Takes back the new picture, which no card refers to. One reused from an earlier card
        // stays.
        if (pictureWritten) ::unlink((folder_ / note.pictureName).c_str());
        return refuse(e.what());
    }
    result.outcome = Kept::Outcome::Kept;
    result.note = std::move(note);
    return result;
}

} // namespace teien::learner
