// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/Checker.h"

#include "check/Context.h"
#include "platform/GamePath.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <ostream>

namespace fs = std::filesystem;

namespace teien::check {

// Returns an empty path when the lookup finds nothing or leads to something other than a regular
// file, such as a folder. The error_code overload keeps a failing disk query from throwing; it
// then counts as not found.
fs::path Context::file(const std::string& gamePath) {
    Lookup lookup = folder.findDetailed(gamePath);
    std::error_code ec;
    if (lookup.path.empty() || !fs::is_regular_file(lookup.path, ec)) return {};
    // Copied first, because the next line may move the lookup away and leave its path emptied.
    const fs::path f = lookup.path;
    // The insert succeeds only the first time a spelling is asked for, so repeated requests add no
    // second entry to found. Failed lookups have returned earlier and are not recorded.
    if (asked_.insert(gamePath).second) found.emplace_back(gamePath, std::move(lookup));
    return f;
}

// An empty result means missing or unreadable; a file of zero bytes should not be confused with
// it, so test the optional and not the string's length.
std::optional<std::string> Context::read(const std::string& gamePath) {
    const fs::path f = file(gamePath);
    if (f.empty()) return std::nullopt;
    try {
        return readFileBytes(f);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string Shown(const std::string& gamePath) {
    return displayPath(gamePath);
}

namespace {

// The first bytes each kind of file starts with; the player reads nothing else.
bool looksLike(const fs::path& f, Kind kind) {
    // A file that cannot be opened reads zero bytes, so it fails each signature test below and
    // passes only as a video.
    std::ifstream in(f, std::ios::binary);
    char head[12] = {};
    in.read(head, sizeof head);
    // Built from the count actually read, so a short file gives a short string and embedded zero
    // bytes are kept.
    const std::string h(head, static_cast<std::size_t>(in.gcount()));
    switch (kind) {
    case Kind::Picture:
        // rfind with position 0 can match only at the start, which makes it a prefix test.
        return h.rfind("\xFF\xD8\xFF", 0) == 0 || h.rfind("BM", 0) == 0;
    case Kind::Wave:
        // Bytes 4 to 7 hold the chunk size and are skipped. The length test comes first because
        // compare throws when its start, 8, is past the end of the string.
        return h.size() == 12 && h.rfind("RIFF", 0) == 0 && h.compare(8, 4, "WAVE") == 0;
    case Kind::Midi:
        return h.rfind("MThd", 0) == 0;
    case Kind::Video:
        return true; // the video decoder takes many containers
    }
    return true;
}

// The words complete the message "... is not", so each carries its own article.
const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::Picture:
        return "a JPEG or BMP picture";
    case Kind::Wave:
        return "a RIFF WAVE file";
    case Kind::Midi:
        return "a standard MIDI file";
    case Kind::Video:
        return "a video";
    }
    return "";
}

} // namespace

// Reports at most one error per call, and a missing file never reaches the signature test. The
// problem is charged to the file and line that name the path, not to the media file itself.
bool CheckMedia(Context& cx, const std::string& file, int line, const std::string& gamePath,
                Kind kind, const std::string& what) {
    const fs::path f = cx.file(gamePath);
    if (f.empty()) {
        cx.error(file, line, what + " \"" + Shown(gamePath) + "\" not found");
        return false;
    }
    if (!looksLike(f, kind)) {
        cx.error(file, line, what + " \"" + Shown(gamePath) + "\" is not " + kindName(kind));
        return false;
    }
    return true;
}

void CheckScreenFiles(Context& cx) {
    struct Need {
        const char* path;
        const char* what;
        Kind kind;
    };
    static const Need needs[] = {
        {"\\Data\\題字.jpg", "start-up picture", Kind::Picture},
        {"\\Data\\お断り.bmp", "disclaimer picture", Kind::Picture},
        {"\\Data\\題名.jpg", "title picture", Kind::Picture},
        {"\\Data\\NewGame.bmp", "title button", Kind::Picture},
        {"\\Data\\loadGame.bmp", "title button", Kind::Picture},
        {"\\Data\\cgagain.bmp", "title button", Kind::Picture},
        {"\\Data\\sceneagain.bmp", "title button", Kind::Picture},
        {"\\Data\\music.bmp", "title button", Kind::Picture},
        {"\\Data\\anime.bmp", "title button", Kind::Picture},
        {"\\Data\\End.bmp", "title button", Kind::Picture},
        {"\\Data\\hatena.bmp", "locked extra button", Kind::Picture},
        {"\\Data\\load1.bmp", "load slot button", Kind::Picture},
        {"\\Data\\load2.bmp", "load slot button", Kind::Picture},
        {"\\Data\\load3.bmp", "load slot button", Kind::Picture},
        {"\\Data\\load4.bmp", "load slot button", Kind::Picture},
        {"\\Data\\load5.bmp", "load slot button", Kind::Picture},
        {"\\Data\\load6.bmp", "load slot button", Kind::Picture},
        {"\\Data\\back.bmp", "load screen back button", Kind::Picture},
        {"\\data\\nothing.jpg", "placeholder of unseen CGs", Kind::Picture},
        {"\\data\\smallsize\\nothing.jpg", "gallery placeholder", Kind::Picture},
        {"\\data\\nowload.jpg", "loading picture", Kind::Picture},
        {"\\midi\\ソウマのテーマ.mid", "title theme", Kind::Midi},
    };
    for (const Need& n : needs) {
        // The table's paths begin with a backslash, so they join the root without adding a
        // separator.
        const std::string gamePath = GameFolder::kRoot + cp(n.path);
        const fs::path f = cx.file(gamePath);
        if (f.empty())
            cx.error(Shown(gamePath), 0, std::string(n.what) + " not found");
        else if (!looksLike(f, n.kind))
            cx.error(Shown(gamePath), 0, std::string(n.what) + " is not " + kindName(n.kind));
    }
}

// CheckNames must run last: it works from cx.found, which the earlier checks fill as they look
// files up. CheckRecords follows CheckScenario because it relies on facts gathered from the
// scenario.
std::vector<Problem> CheckGame(const fs::path& dir) {
    Context cx(dir);
    CheckScenario(cx);
    CheckRecords(cx);
    CheckScreenFiles(cx);
    CheckNames(cx);
    // Files in the order they were first named, each file's problems in line order.
    std::map<std::string, std::size_t> rank;
    // emplace leaves an existing key alone, so a file keeps the rank of its first problem.
    // Problems in files A, B, A give A rank 0 and B rank 1, and the sort then yields A, A, B.
    for (const Problem& p : cx.problems)
        rank.emplace(p.file, rank.size());
    std::stable_sort(cx.problems.begin(), cx.problems.end(),
                     [&](const Problem& a, const Problem& b) {
                         const auto ra = rank[a.file], rb = rank[b.file];
                         return ra != rb ? ra < rb : a.line < b.line;
                     });
    // The list is a member of a local object, which a plain return would copy; the explicit move
    // avoids that.
    return std::move(cx.problems);
}

std::string FormatProblem(const Problem& p) {
    std::string out = p.file;
    if (p.line > 0) out += ":" + std::to_string(p.line);
    out += p.severity == Severity::Error     ? ": error: "
           : p.severity == Severity::Warning ? ": warning: "
                                             : ": note: ";
    return out + p.message;
}

// Notes enter neither count, so a list holding only notes gives "0 errors, 0 warnings".
std::string Summary(const std::vector<Problem>& problems) {
    const auto errors = std::count_if(problems.begin(), problems.end(), [](const Problem& p) {
        return p.severity == Severity::Error;
    });
    const auto warnings = std::count_if(problems.begin(), problems.end(), [](const Problem& p) {
        return p.severity == Severity::Warning;
    });
    auto count = [](long n, const char* word) {
        return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
    };
    return count(errors, "error") + ", " + count(warnings, "warning");
}

// The reading notes are appended after CheckGame has sorted its list, so they print together at
// the end, even for a file that already had problems above.
int RunCheck(const fs::path& dir, std::ostream& out, const learner::LookupPlaces& places) {
    auto problems = CheckGame(dir);
    for (Problem& note : ReadingNotes(dir, places))
        problems.push_back(std::move(note));
    for (const Problem& p : problems)
        out << FormatProblem(p) << '\n';
    out << Summary(problems) << '\n';
    // Warnings and notes alone leave the exit status at 0.
    const bool errors = std::any_of(problems.begin(), problems.end(),
                                    [](const Problem& p) { return p.severity == Severity::Error; });
    return errors ? 1 : 0;
}

} // namespace teien::check
