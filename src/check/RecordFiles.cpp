// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The record and list files, read field by field as the player reads them.
#include "check/Context.h"
#include "game/Number.h"
#include "platform/Sjis.h"
#include "platform/TextFile.h"

#include <cstdio>

namespace teien::check {

namespace {

// One record file; the first fault ends its reading, as it ends the player's.
class Record {
  public:
    // Takes over the file's bytes and keeps a reference to the Context, which must outlive the
    // record.
    Record(Context& cx, std::string name, std::string bytes)
        : cx_(cx), name_(std::move(name)), in_(std::move(bytes)) {}

    bool failed() const { return failed_; }
    int line() const { return in_.line(); }
    const std::string& name() const { return name_; }

    // After a failure this returns at once, without reading or reporting, so callers may ask for
    // further fields without a test and the file still gets a single error.
    std::optional<Field> field(const std::string& what) {
        if (failed_) return std::nullopt;
        if (in_.atEnd()) return fail("the file ends before " + what);
        try {
            return in_.readField();
        } catch (const ReadError&) {
            return fail("the file ends before " + what);
        }
    }

    std::optional<std::int64_t> number(const std::string& what, std::int64_t min,
                                       std::int64_t max) {
        // Taken before the read, because reading a field may move on to the next line and the
        // message should name the line where the field began.
        const int at = line();
        auto f = field(what);
        if (!f) return std::nullopt;
        double v = 0;
        // An empty field counts as 0 and must still lie in the range: it passes as a switch value
        // but fails as the scene count, whose least value is 1.
        if (!f->text.empty() && !parseLeadingNumber(f->text, v))
            return fail(what + " \"" + sjis::toUtf8(f->text) + "\" is not a number", at);
        // Compared as doubles before the cast, since casting a double that does not fit the
        // integer type is undefined.
        if (v < double(min) || v > double(max))
            return fail(what + " \"" + sjis::toUtf8(f->text) + "\" is outside " +
                            std::to_string(min) + " to " + std::to_string(max),
                        at);
        // The cast drops the fraction after the range test: with a range of 0 to 255, 1.5 becomes
        // 1, but 255.5 has already been refused.
        return static_cast<std::int64_t>(v);
    }

    // The text must match exactly, capitals included; an empty field is an error here, unlike in
    // number().
    std::optional<bool> flag(const std::string& what) {
        const int at = line();
        auto f = field(what);
        if (!f) return std::nullopt;
        if (f->text == "#TRUE#") return true;
        if (f->text == "#FALSE#") return false;
        return fail(what + " \"" + sjis::toUtf8(f->text) + "\" is not #TRUE# or #FALSE#", at);
    }

    // A name of a list: an unquoted name that reads as a number is used in its plain form.
    std::optional<std::string> name(const std::string& what) {
        auto f = field(what);
        if (!f) return std::nullopt;
        double v = 0;
        if (!f->quoted && IsNumber(f->text, &v)) {
            char buf[64];
            // Up to 15 significant digits without trailing zeros, so an unquoted 1.50 gives the
            // name "1.5". A quoted "1.50" keeps its spelling.
            std::snprintf(buf, sizeof buf, "%.15g", v);
            return std::string(buf);
        }
        return f->text;
    }

    // Unlike fail(), this leaves the record readable, for values that are odd but do not stop the
    // reading.
    void warn(int at, const std::string& message) { cx_.warning(name_, at, message); }

  private:
    // Marks the whole record as failed. The returned nullopt converts to whichever optional the
    // caller returns, so a fault is reported and passed on in one statement. A line of 0 stands
    // for the current one.
    std::nullopt_t fail(const std::string& message, int at = 0) {
        failed_ = true;
        cx_.error(name_, at ? at : line(), message);
        return std::nullopt;
    }

    Context& cx_;
    std::string name_;
    FieldReader in_;
    bool failed_ = false;
};

// An empty result means the missing file has already been reported, so callers just return. The
// flag chooses only between error and warning.
std::optional<Record> open(Context& cx, const std::string& name, bool required,
                           const std::string& missing) {
    auto bytes = cx.read(GameFolder::kRoot + ("\\" + name));
    if (bytes) return Record(cx, name, std::move(*bytes));
    if (required)
        cx.error(name, 0, "not found: " + missing);
    else
        cx.warning(name, 0, "not found: " + missing);
    return std::nullopt;
}

// Two grades of fault: 2 is in range and gives a warning, while 256 is an error that ends the
// record, so the switches after it are not read.
void switchValue(Record& r, const std::string& what) {
    const int at = r.line();
    if (auto v = r.number(what, 0, 255); v && *v != 0 && *v != 1)
        r.warn(at, what + " is " + std::to_string(*v) + ": neither on (1) nor off (0)");
}

void stateFile(Context& cx) {
    auto r = open(cx, "state.dat", true, "the player needs it to start");
    if (!r) return;
    switchValue(*r, "the sound effects switch");
    switchValue(*r, "the voice switch");
    switchValue(*r, "the music switch");
}

void cgRecord(Context& cx) {
    auto r = open(cx, "cgmode.dat", true, "the player needs it to start");
    if (!r) return;
    auto count = r->number("the CG count", 0, 999);
    // The count is tested first because it is empty when it could not be read; failed() stops the
    // loop at the first bad flag.
    for (int k = 1; count && k <= *count && !r->failed(); ++k)
        r->flag("CG " + std::to_string(k));
}

// Returns the extras the record already holds unlocked.
std::set<int> endList(Context& cx) {
    // The trailing underscore keeps the set from hiding the function open(), which is called on
    // the next line.
    std::set<int> open_;
    auto r = open(cx, "endlist.dat", true, "the player needs it to start");
    if (!r) return open_;
    auto count = r->number("the extras count", 0, 4);
    for (int k = 1; count && k <= *count && !r->failed(); ++k) {
        const int at = r->line();
        auto v = r->number("extra " + std::to_string(k), 0, 255);
        // An empty optional never equals 1, so a failed read adds nothing. Extras found before a
        // fault are kept and returned.
        if (v == 1) open_.insert(k);
        if (v && *v > 1)
            r->warn(at, "extra " + std::to_string(k) + " is " + std::to_string(*v) +
                            ": neither unlocked (1) nor locked (0)");
    }
    return open_;
}

// Indexed by the extra's number, 1 to 4; the empty first entry fills index 0.
const char* kExtraNames[] = {"", "CG gallery", "scene replay", "music room", "animation room"};

std::optional<Record> listFile(Context& cx, const std::string& name, int extra,
                               const std::set<int>& unlocked) {
    // The file must exist if the player's record already has the extra unlocked or the scenario
    // holds a ".f" that unlocks it; otherwise its absence is only a warning. The scenario must
    // therefore have been checked first.
    const bool needed = unlocked.count(extra) || cx.scenario.unlocks.count(extra);
    return open(cx, name, needed,
                std::string("the ") + kExtraNames[extra] + " cannot open" +
                    (needed ? "" : " (no ending unlocks it)"));
}

// A scene's start is found by its text, its end by its value, after the start.
void sceneMarks(Context& cx, Record& r, int k, int at, const std::string& title) {
    // Scene k uses marks 2k-1 and 2k: scene 3 starts at ".h 5" and ends at ".h 6". The start must
    // be spelled just so, and ".h 05" is not found.
    const std::string start = "h " + std::to_string(2 * k - 1);
    int startLine = 0;
    for (std::size_t i = 0; i < cx.scenario.lines.size() && !startLine; ++i) {
        const std::string& l = cx.scenario.lines[i];
        if (!l.empty() && l[0] == '.' && l.compare(1, std::string::npos, start) == 0)
            startLine = int(i) + 1;
    }
    const std::string scene = "scene " + std::to_string(k) + " \"" + sjis::toUtf8(title) + "\"";
    if (!startLine) {
        cx.error(r.name(), at, scene + " has no start mark \"." + start + "\" in datafile");
        return;
    }
    // Values are compared as numbers here, so an end mark spelled differently still counts. One
    // before the start does not.
    for (const SceneMark& m : cx.scenario.sceneMarks)
        if (m.line > startLine && m.value == 2 * k) return;
    cx.error(r.name(), at,
             scene + " has no end mark \".h " + std::to_string(2 * k) +
                 "\" after its start on datafile line " + std::to_string(startLine));
}

void sceneList(Context& cx, const std::set<int>& unlocked) {
    auto r = listFile(cx, "Scenelist.dat", 2, unlocked);
    if (!r) return;
    auto count = r->number("the scene count", 1, 100);
    for (int k = 1; count && k <= *count; ++k) {
        const int at = r->line();
        auto title = r->name("the title of scene " + std::to_string(k));
        if (!title) break;
        // Without a scenario each scene would be reported as lacking its marks, so the search is
        // left out.
        if (!cx.scenario.lines.empty()) sceneMarks(cx, *r, k, at, *title);
    }
}

void nameList(Context& cx, const std::set<int>& unlocked, const std::string& file, int extra,
              int max, const std::string& folder, const std::string& ext, Kind kind,
              const std::string& what) {
    auto r = listFile(cx, file, extra, unlocked);
    if (!r) return;
    auto count = r->number("the " + what + " count", 0, max);
    for (int k = 1; count && k <= *count; ++k) {
        const int at = r->line();
        auto name = r->name(what + " " + std::to_string(k));
        if (!name) break;
        // Joins folder, name and extension: an unquoted track name 3 is looked for as
        // "\midi\3.mid" under the root.
        CheckMedia(cx, r->name(), at, GameFolder::kRoot + folder + *name + ext, kind, what);
    }
}

void saveFiles(Context& cx) {
    for (int slot = 1; slot <= 6; ++slot) {
        const std::string name = "save" + std::to_string(slot) + ".dat";
        auto bytes = cx.read(GameFolder::kRoot + ("\\" + name));
        if (!bytes) continue; // an empty slot
        Record r(cx, name, std::move(*bytes));
        auto v = r.number("the save point", -32768, 32767);
        // With no scenario lines, there is nothing to look the save point up in.
        if (!v || cx.scenario.lines.empty()) continue;
        const std::string mark = "p " + std::to_string(*v);
        bool found = false;
        // The line must equal the mark to its end, so save point 1 does not match "p 12". The test
        // for an empty line comes first because compare(1, ...) throws on one.
        for (const std::string& l : cx.scenario.lines)
            found = found || (!l.empty() && l.compare(1, std::string::npos, mark) == 0);
        if (!found)
            r.warn(1, "save point " + std::to_string(*v) + " has no line \"." + mark +
                          "\" in datafile: loading this slot shows nothing");
    }
}

} // namespace

// endList must run before the three lists, since what it finds unlocked decides whether a missing
// list is an error. Both the lists and the save files also use cx.scenario, which CheckScenario
// fills.
void CheckRecords(Context& cx) {
    stateFile(cx);
    cgRecord(cx);
    const std::set<int> unlocked = endList(cx);
    sceneList(cx, unlocked);
    nameList(cx, unlocked, "list.dat", 3, 10, "\\midi\\", ".mid", Kind::Midi, "track");
    nameList(cx, unlocked, "animelist.dat", 4, 100, "\\avi\\", ".mpg", Kind::Video, "video");
    saveFiles(cx);
}

} // namespace teien::check
