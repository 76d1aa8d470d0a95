// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// teien --check GAME --translation DIR: what a translator has left to do in a pack, what no
// longer matches the scenario, and which pages do not fit the text window in the pack's font.
#include "check/Checker.h"
#include "check/PackFiles.h"
#include "comforts/PlainText.h"
#include "game/Design.h"
#include "library/RecordFolder.h"
#include "platform/Excerpt.h"
#include "platform/GameFolder.h"
#include "translation/ScriptText.h"
#include "translation/Translation.h"

#include <algorithm>
#include <ostream>
#include <set>

namespace teien::check {

namespace fs = std::filesystem;

namespace {

// More than a message shows of a text.
constexpr std::size_t kShownBytes = 1024;

// Puts the byte offset in the form a PO entry carries it, so 1234 becomes (msgctxt "1234") and a
// translator can search text.po for it.
std::string context(std::size_t offset) {
    return "(msgctxt \"" + std::to_string(offset) + "\")";
}

// The first line of a text, shortened, for a message.
std::string glimpse(const std::string& utf8) {
    // Without a newline, find gives npos and substr takes the whole text. An empty text gives an
    // empty first line.
    return "\"" + Excerpt(std::string_view(utf8).substr(0, utf8.find('\n')), 40) + "\"";
}

} // namespace

// Problems are gathered in the order they are found and none is thrown to the caller. A pack that
// cannot be loaded or a scenario that cannot be read ends the check early, with the fonts and
// pictures not looked at.
std::vector<Problem> CheckTranslation(const fs::path& game, const fs::path& packDir) {
    std::vector<Problem> out;
    const std::string po = "text.po";
    // Must run before the pack is loaded: the test below looks in out for a problem already told
    // about text.po, so that one fault does not give two errors.
    CheckPackLinks(packDir, out);
    std::string fault;
    auto pack = translation::LoadPack(packDir, fault, translation::PackUse::Check);
    if (!pack) {
        // A text.po that is a link has been told as one.
        if (std::none_of(out.begin(), out.end(), [&](const Problem& p) { return p.file == po; }))
            out.push_back({po, 0, Severity::Error, fault});
        return out;
    }
    const fs::path scenario = GameFolder(game).find("datafile");
    std::string bytes;
    try {
        // A missing scenario is thrown as the same exception type that is caught for a failed
        // read, so both end in the one message below.
        if (scenario.empty())
            throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory));
        bytes = readFileBytes(scenario);
    } catch (const std::system_error&) {
        out.push_back(
            {"datafile", 0, Severity::Error, "the game has no scenario to check against"});
        return out;
    }
    for (const translation::PoProblem& p : pack->problems)
        out.push_back({po, p.line, p.error ? Severity::Error : Severity::Warning, p.message});
    // A different key is only a warning and the check goes on, because each entry's source is
    // compared with the scenario's text further down. A pack that names no key skips this test.
    const std::string key = library::scenarioKey(bytes);
    if (!pack->scenarioKey.empty() && pack->scenarioKey != key)
        out.push_back({po, 0, Severity::Warning,
                       "made for the scenario " + pack->scenarioKey + ", the game's is " + key +
                           ": entries whose text changed are shown in the original"});
    for (const std::string& source : pack->unkeyed)
        out.push_back(
            {po, 0, Severity::Warning,
             "an entry without a byte offset as its msgctxt is never used: " + glimpse(source)});

    // The pack is moved from here, so whatever reads it through pack has to stay above this line;
    // below it, t.pack() is the way in.
    const translation::Translation t(std::move(*pack));
    const Control textWindow = DesignTextWindow();
    std::set<std::size_t> current;
    for (const translation::ScriptEntry& e : translation::ScriptEntries(bytes)) {
        // Recorded before the first continue, so that an untranslated or changed text still counts
        // as present and is not told again as a stale entry below.
        current.insert(e.offset);
        const auto it = t.pack().entries.find(e.offset);
        const bool caption = e.kind == translation::ScriptEntry::Kind::Caption;
        const char* what = caption ? "choice caption" : "page";
        // An entry with an empty translation counts as no entry. As this test comes first, such an
        // entry is not also told as obsolete when its source differs.
        if (it == t.pack().entries.end() || it->second.translation.empty()) {
            out.push_back({"datafile", e.line, Severity::Warning,
                           std::string(what) + " not translated " + context(e.offset) + ": " +
                               glimpse(e.text)});
            continue;
        }
        // The sources must match exactly. After a mismatch the translation is not measured, as the
        // original is what the player sees.
        if (it->second.source != e.text) {
            out.push_back({"datafile", e.line, Severity::Warning,
                           std::string("obsolete ") + context(e.offset) +
                               ": the original changed; the entry is for " +
                               glimpse(it->second.source)});
            continue;
        }
        // No continue here: a fuzzy translation is still measured and can give an error as well.
        if (it->second.fuzzy)
            out.push_back({"datafile", e.line, Severity::Warning,
                           std::string(what) + " translation is fuzzy " + context(e.offset)});
        // Captions are all measured in the box of DesignCaption(0), whichever choice they belong
        // to.
        const Control box = caption ? DesignCaption(0) : textWindow;
        const std::string text = comforts::PlainText(it->second.translation);
        // The same box and text go to overflow() and lines(), because the count from one is used
        // to index the other. With 5 lines and over at 2, the loop starts at index 3 and joins the
        // last two. The subtraction is unsigned, so over must not exceed the number of lines.
        if (const int over = t.overflow(box, text); over > 0) {
            const auto lines = t.lines(box, text);
            // The lines that do not fit, as many as a message can show.
            std::string cut;
            for (std::size_t i = lines.size() - std::size_t(over);
                 i < lines.size() && cut.size() < kShownBytes; ++i)
                cut += (cut.empty() ? "" : " / ") + lines[i].toStdString();
            out.push_back({"datafile", e.line, Severity::Error,
                           std::string(what) + " translation does not fit the " +
                               (caption ? "caption" : "text window") + " " + context(e.offset) +
                               ": " + std::to_string(over) + " line" + (over == 1 ? "" : "s") +
                               " too many: \"" + Excerpt(cut, 80) + "\""});
        }
    }
    // Holds pointers to entries inside t, so t must not change or go while the list is in use.
    std::vector<std::pair<std::size_t, const translation::PackEntry*>> stale;
    for (const auto& [offset, entry] : t.pack().entries)
        if (!current.count(offset)) stale.emplace_back(offset, &entry);
    // Pairs compare by offset first, which puts the messages in scenario order.
    std::sort(stale.begin(), stale.end());
    for (const auto& [offset, entry] : stale)
        out.push_back({po, 0, Severity::Warning,
                       "obsolete " + context(offset) +
                           ": no page or caption starts there: " + glimpse(entry->source)});
    CheckPackFonts(packDir, out);
    CheckPackPictures(game, packDir, out);
    return out;
}

// The result serves as an exit status: 1 when at least one problem is an error, else 0. A pack
// with pages still untranslated gives 0 if warnings are all it has; one page that overflows gives
// 1.
int RunTranslationCheck(const fs::path& game, const fs::path& pack, std::ostream& out) {
    const auto problems = CheckTranslation(game, pack);
    for (const Problem& p : problems)
        out << FormatProblem(p) << '\n';
    out << Summary(problems) << '\n';
    return std::any_of(problems.begin(), problems.end(),
                       [](const Problem& p) { return p.severity == Severity::Error; })
               ? 1
               : 0;
}

} // namespace teien::check
