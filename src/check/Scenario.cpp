// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The scenario "datafile", read in sequence as the page reader meets it.
#include "check/Context.h"
#include "game/Number.h"
#include "game/graphics/CGRecord.h"
#include "platform/Sjis.h"
#include "platform/TextFile.h"

#include <cmath>
#include <map>
#include <string_view>

namespace teien::check {

namespace {

const char* kFile = "datafile";
// The letters that make a line starting with "." a command. Case counts: "E" is one and "e" is
// not.
constexpr std::string_view kCommandLetters = "nvrxycabdglkjspfhE";
// Letters whose argument is read: a second character other than a blank hides a typo.
constexpr std::string_view kArgumentLetters = "nvrxycabdgljpfh";

std::string q(const std::string& cp932) {
    return "\"" + sjis::toUtf8(cp932) + "\"";
}

// A place the story can go to, noted while commands are read and looked up at the end of run().
// The line is where the target's text stands, which for a choice lies below its ".s".
struct Target {
    int line;
    std::string text;
    std::string what; // "jump", "choice 1"
};

// Checks the scenario in passes: labels and targets are indexed, the text of the lines is tested,
// commands are read in order, and last the noted targets are looked up. The command pass also
// fills the unlocks and scene marks that the record checks use.
class ScenarioCheck {
  public:
    // Only a reference to the lines is held, so the list must be complete and stay unchanged while
    // the check runs.
    explicit ScenarioCheck(Context& cx) : cx_(cx), lines_(cx.scenario.lines) {}

    void run() {
        indexLabels();
        for (std::size_t i = 0; i < lines_.size(); ++i)
            checkText(static_cast<int>(i) + 1, lines_[i]);
        // Skips the lines a command owns: a ".s" at index 10 returns 5, and with the loop's own
        // step the next line read is index 16.
        for (std::size_t i = 0; i < lines_.size(); ++i)
            i += command(i);
        for (const Target& t : targets_)
            if (!firstDot_.count(t.text)) {
                std::string m =
                    t.what + " target " + q(t.text) + " has no label line " + q("." + t.text);
                // Only choices get this hint. An exact "Skip" is never noted by choice(), so what
                // arrives here is a near miss such as "SKIP" or "Skip" with something after it.
                if (t.what != "jump" &&
                    (t.text == "skip" || t.text == "SKIP" || t.text.rfind("Skip", 0) == 0))
                    m += " (only \"Skip\" reads on)";
                cx_.error(kFile, t.line, m);
            }
    }

  private:
    // Jumps rewind and stop at the first line "." + target, whatever kind of line it is.
    void indexLabels() {
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const std::string& l = lines_[i];
            // emplace keeps the entry already there, so a repeated label stays tied to its first
            // line.
            if (!l.empty() && l[0] == '.') firstDot_.emplace(l.substr(1), int(i) + 1);
            // Targets are known before the lines that name them are checked: a label that
            // starts with a command letter is told apart from the command only by them.
            if (l.size() >= 2 && l[0] == '.' && l[1] == 'j')
                targeted_.insert(l.substr(1 + sjis::charOffset(l.substr(1), 2)));
            if (l.size() >= 2 && l[0] == '.' && l[1] == 's') {
                // The targets stand on the first and third line after ".s", the same places
                // choice() reads.
                if (i + 1 < lines_.size()) targeted_.insert(lines_[i + 1]);
                if (i + 3 < lines_.size()) targeted_.insert(lines_[i + 3]);
            }
        }
    }

    void checkText(int n, const std::string& l) {
        if (!sjis::isValid(l)) cx_.error(kFile, n, "line is not valid CP932 text");
        if (l.find('\n') != std::string::npos)
            cx_.warning(kFile, n, "a line feed without a carriage return does not end the line");
    }

    // Checks the line at i; returns how many lines after it belong to it.
    std::size_t command(std::size_t i) {
        const int n = static_cast<int>(i) + 1;
        const std::string& l = lines_[i];
        if (l.empty() || l[0] != '.' || l.size() == 1) return 0;
        const std::string text = l.substr(1);
        const std::string letter = text.substr(0, sjis::charOffset(text, 1));
        // Counted in characters, not bytes, so a two-byte character after the letter is skipped
        // whole.
        const std::string arg = text.substr(sjis::charOffset(text, 2));
        const bool isCommand =
            letter.size() == 1 && kCommandLetters.find(letter[0]) != std::string_view::npos;
        // With ".next", a ".j next" anywhere in the file makes it a label. Without one it is the
        // command "n" with the argument "xt", and the skipped "e" is warned about below.
        if (!isCommand || targeted_.count(text)) {
            label(n, text, isCommand ? letter : std::string());
            return 0;
        }
        const char c = letter[0];
        if (text.size() >= 2 && text[1] != ' ') {
            if (kArgumentLetters.find(c) != std::string_view::npos)
                cx_.warning(kFile, n,
                            "the character after \"." + letter +
                                "\" is skipped, not read: the argument is " + q(arg));
            else
                cx_.warning(kFile, n, q(l) + " runs as the command \"." + letter + "\"");
        }
        switch (c) {
        case 'n':
        case 'v':
        case 'r':
            media(n, letter, arg, Kind::Wave, "wave file");
            break;
        case 'x':
        case 'y':
            media(n, letter, arg, Kind::Midi, "MIDI file");
            break;
        case 'g':
        case 'l':
            media(n, letter, arg, Kind::Video, "video");
            break;
        case 'c':
            if (auto v = number(n, arg, "picture number", 1, 999)) picture(n, int(*v), arg);
            break;
        case 'a':
        case 'b':
        case 'd':
            // The limit is 998 because the following picture is needed too: 12 checks pictures 12
            // and 13, and 999 would ask for 1000. The second has no written text, so its plain
            // number is used.
            if (auto v = number(n, arg, "picture number", 1, 998,
                                " (the transition also shows the next picture)")) {
                picture(n, int(*v), arg);
                picture(n, int(*v) + 1, std::to_string(*v + 1));
            }
            break;
        case 'j':
            targets_.push_back({n, arg, "jump"});
            break;
        case 's':
            // The only command that owns lines after it.
            return choice(i);
        case 'p':
            savePoint(n, arg);
            break;
        case 'f':
            // Read later by the record checks, where an unlocked extra makes its list file
            // required.
            if (auto v = number(n, arg, "ending mark", 1, 4)) cx_.scenario.unlocks.insert(int(*v));
            break;
        case 'h': {
            double v = 0;
            if (IsNumber(arg, &v))
                cx_.scenario.sceneMarks.push_back({n, v});
            else
                cx_.error(kFile, n, "scene mark " + q(arg) + " is not a number");
            break;
        }
        default: // "k" and "E" take no argument
            break;
        }
        return 0;
    }

    void label(int n, const std::string& text, const std::string& commandLetter) {
        if (!commandLetter.empty())
            cx_.warning(kFile, n,
                        "label " + q("." + text) + " starts with the command letter " +
                            q(commandLetter) + ": read in sequence it runs as that command");
        // The lookup always finds an entry, since indexLabels has stored each line that starts
        // with ".", so the operator never adds a 0.
        const int first = firstDot_[text];
        if (first != n)
            cx_.warning(kFile, n,
                        "label " + q("." + text) + " is defined again (first on line " +
                            std::to_string(first) + "): jumps land after the first");
    }

    void media(int n, const std::string& letter, const std::string& arg, Kind kind,
               const std::string& what) {
        // Without this test the path would be just the root and a backslash, and the message could
        // not say that the name is missing.
        if (arg.empty()) {
            cx_.error(kFile, n, q("." + letter) + " names no " + what);
            return;
        }
        CheckMedia(cx_, kFile, n, GameFolder::kRoot + ("\\" + arg), kind, what);
    }

    std::optional<std::int64_t> number(int n, const std::string& arg, const std::string& what,
                                       std::int64_t min, std::int64_t max,
                                       const std::string& note = "") {
        double v = 0;
        if (!IsNumber(arg, &v)) {
            cx_.error(kFile, n, what + " " + q(arg) + " is not a number");
            return std::nullopt;
        }
        // Rounds to the nearest whole number before the range test, halves going to the even one
        // in the default mode: 0.6 passes as 1, and 2.5 becomes 2. The record files instead drop
        // the fraction.
        v = std::nearbyint(v);
        if (v < double(min) || v > double(max)) {
            cx_.error(kFile, n,
                      what + " " + q(arg) + " is outside " + std::to_string(min) + " to " +
                          std::to_string(max) + note);
            return std::nullopt;
        }
        return static_cast<std::int64_t>(v);
    }

    // The picture as the player names it (the text as written), and its gallery thumbnail.
    void picture(int n, int number, const std::string& text) {
        CheckMedia(cx_, kFile, n, CGPath(number, text), Kind::Picture, "picture");
        // The picture is checked at each use, since its written text may differ, but the thumbnail
        // depends on the number alone and is looked up once.
        if (!thumbnailsSeen_.insert(number).second) return;
        const std::string thumb = CGPath(number, std::to_string(number), "\\data\\smallsize\\");
        if (cx_.file(thumb).empty())
            cx_.warning(kFile, n,
                        "thumbnail \"" + Shown(thumb) +
                            "\" not found: the gallery shows the placeholder");
    }

    std::size_t choice(std::size_t i) {
        const int n = static_cast<int>(i) + 1;
        // The number of lines after this one: in a file of 8 lines, a ".s" at index 5 leaves 2.
        const std::size_t left = lines_.size() - 1 - i;
        if (left < 5) {
            cx_.error(kFile, n,
                      "choice block cut short by the end of the file: \".s\" needs 5 lines "
                      "after it, " +
                          std::to_string(left) + " follow");
            // Claims all that is left, so the pieces of a broken block are not read as commands of
            // their own.
            return left;
        }
        for (int k = 0; k < 2; ++k) {
            // For k of 0 and 1 this is the first and third line of the block. "Skip" needs no
            // label and is not noted.
            const std::string& target = lines_[i + 1 + 2 * k];
            if (target != "Skip")
                targets_.push_back({n + 1 + 2 * k, target, "choice " + std::to_string(k + 1)});
        }
        // The whole block is passed over, so a line in it that starts with "." is not run as a
        // command.
        return 5;
    }

    void savePoint(int n, const std::string& arg) {
        auto v = number(n, arg, "save point", -32768, 32767);
        if (!v) return;
        const std::string plain = std::to_string(*v);
        // A load searches for the line by its text, so the spelling must match what the number
        // prints as: "007" means 7, but a search for ".p 7" does not find it. saveFiles builds its
        // mark in the same way.
        if (arg != plain) {
            cx_.error(kFile, n,
                      "save point " + q(arg) + " is not plain decimal: a load looks for " +
                          q(".p " + plain) + " and misses this line");
            return;
        }
        // When the number is already known, emplace changes nothing and returns the earlier entry,
        // which holds the first line for the message.
        auto [at, fresh] = savePoints_.emplace(*v, n);
        if (!fresh)
            cx_.error(kFile, n,
                      "save point " + plain + " is defined again (first on line " +
                          std::to_string(at->second) + "): a load resumes after the first");
    }

    Context& cx_;
    const std::vector<std::string>& lines_;
    // From the text after the "." to the first line that has it, counted from 1.
    std::map<std::string, int> firstDot_;
    // Texts that some jump or choice names, gathered before any command is read.
    std::set<std::string> targeted_;
    std::vector<Target> targets_;
    std::map<std::int64_t, int> savePoints_;
    std::set<int> thumbnailsSeen_;
};

} // namespace

// Must run before CheckRecords. If the file is missing, cx.scenario.lines stays empty, which the
// record checks take as the sign to skip what needs the story.
void CheckScenario(Context& cx) {
    auto bytes = cx.read("datafile");
    if (!bytes) {
        cx.error(kFile, 0, "not found: there is no story to play");
        return;
    }
    LineReader in(std::move(*bytes));
    // All lines are loaded before the check starts, because labels and choice targets are looked
    // for ahead of the line being read.
    while (!in.atEnd())
        cx.scenario.lines.push_back(in.readLine());
    ScenarioCheck(cx).run();
}

} // namespace teien::check
