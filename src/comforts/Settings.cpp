// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "comforts/Settings.h"

#include "comforts/TextFeed.h"
#include "library/UserFolders.h"
#include "platform/Excerpt.h"
#include "platform/GameFolder.h"
#include "platform/Render.h"
#include "platform/SmallFile.h"

#include <QStringDecoder>
#include <algorithm>
#include <charconv>
#include <system_error>

namespace fs = std::filesystem;

namespace teien::comforts {

namespace {

// How one setting is read and written: a flag, a whole number in a range or a line of text, and
// where it lives.
struct Entry {
    // A row fills just one of flag, number, text, fit and padAction. setSetting and settingText
    // test for padAction, text, fit and flag and take whatever is left as a number, so a row with
    // none of them would go through a null member pointer. Rows are initialised by position, so
    // the order of these fields is part of the table's format.
    SettingName name;
    bool Settings::*flag;
    int Settings::*number;
    // Both ends are allowed. They bound flags too, where 0 and 1 turn away a "2"; rows for text
    // and fit put 0, 0 here, and nothing checks their values against it.
    int min, max;
    std::string Settings::*text = nullptr;
    Fit Settings::*fit = nullptr;
    bool (*valid)(const std::string&) = nullptr; // a text's own rule, past being one line
    int padAction = -1;                          // a gamepad button: padActions()' index
};

// Empty has to pass by itself, because it is how the feed is turned off.
bool isFeedTarget(const std::string& text) {
    return text.empty() || ParseFeedTarget(text).kind != FeedTarget::Kind::None;
}

// Anki has no deck or note type without a name.
bool isNamed(const std::string& text) {
    // An empty string is refused as well, since the search finds nothing in it either.
    return text.find_first_not_of(" \t") != std::string::npos;
}

// The position of a name is the numeric value of its Fit: fitName indexes with it and setSetting
// casts the position back. A change to the order here or in the enum must be made in both, and
// setSetting's loop bound of 4 must follow the length.
constexpr const char* kFitNames[] = {"auto", "whole", "smooth", "sharp"};

// The table behind reading, writing and listing settings. It is built on the first call and not
// changed afterwards, so the pointers find() hands out stay good. The order of the rows is the
// order settingNames() gives and saveSettings() writes.
const std::vector<Entry>& entries() {
    static const std::vector<Entry> all = {
        {{"click-advance", "1: a left click anywhere reads on; 0: only the arrow does (0|1)"},
         &Settings::clickAdvances,
         nullptr,
         0,
         1},
        {{"skip-unread", "1: skipping also passes text not read yet (0|1)"},
         &Settings::skipUnread,
         nullptr,
         0,
         1},
        {{"auto-wait", "auto mode: milliseconds to wait after each page (0..60000)"},
         nullptr,
         &Settings::autoWaitMs,
         0,
         60000},
        {{"auto-per-char", "auto mode: milliseconds more for each character (0..1000)"},
         nullptr,
         &Settings::autoPerCharMs,
         0,
         1000},
        {{"volume-music", "music volume (0..100)"}, nullptr, &Settings::musicVolume, 0, 100},
        {{"volume-effects", "sound effects volume (0..100)"},
         nullptr,
         &Settings::effectsVolume,
         0,
         100},
        {{"volume-voice", "voice volume (0..100)"}, nullptr, &Settings::voiceVolume, 0, 100},
        {{"mute", "1: no sound at all (0|1)"}, &Settings::mute, nullptr, 0, 1},
        {{"fullscreen", "1: start in fullscreen (0|1)"}, &Settings::fullscreen, nullptr, 0, 1},
        {{"fullscreen-fit",
          "how fullscreen fills the screen: the largest whole scale, smooth, sharp (a whole "
          "scale brought down to the screen), or auto (sharp where a whole scale leaves much "
          "unused) (auto|whole|smooth|sharp)"},
         nullptr,
         nullptr,
         0,
         0,
         nullptr,
         &Settings::fullscreenFit},
        {{"window-scale",
          "the window 1 to 4 times larger; 0: as the screen's scale factor gives (0..4)"},
         nullptr,
         &Settings::windowScale,
         0,
         4},
        {{"read-aloud", "1: read each page aloud (0|1)"}, &Settings::readAloud, nullptr, 0, 1},
        {{"speech-voice",
          "the voice to read aloud with, as the speech engine names it; empty: the first "
          "Japanese one (text)"},
         nullptr,
         nullptr,
         0,
         0,
         &Settings::speechVoice},
        {{"speech-rate", "reading aloud: slower or faster (-10..10)"},
         nullptr,
         &Settings::speechRate,
         -10,
         10},
        {{"copy-pages", "1: copy every new page to the clipboard (0|1)"},
         &Settings::copyPages,
         nullptr,
         0,
         1},
        {{"confirm-quit", "1: quitting while a story is under way asks first (0|1)"},
         &Settings::confirmQuit,
         nullptr,
         0,
         1},
        {{"text-feed",
          "where each page's text goes as it is shown: ws (a WebSocket on 127.0.0.1:6677), "
          "ws:PORT, - (JSON Lines on standard output) or a file; empty: nowhere (text)"},
         nullptr,
         nullptr,
         0,
         0,
         &Settings::textFeed,
         nullptr,
         isFeedTarget},
        {{"text-feed-json", "1: the WebSocket feed sends JSON objects instead of plain text (0|1)"},
         &Settings::textFeedJson,
         nullptr,
         0,
         1},
        {{"original-toggles",
          "1: T turns the original of a translated page on and off; 0: shows it while held (0|1)"},
         &Settings::originalToggles,
         nullptr,
         0,
         1},
        {{"readings", "1: small kana over each kanji word of the page (0|1)"},
         &Settings::readings,
         nullptr,
         0,
         1},
        {{"lookup-pointer",
          "1: the word under the pointer, once it rests, is looked up in the dictionary (0|1)"},
         &Settings::lookupPointer,
         nullptr,
         0,
         1},
        {{"anki-deck", "the Anki deck kept cards are added to, through AnkiConnect (text)"},
         nullptr,
         nullptr,
         0,
         0,
         &Settings::ankiDeck,
         nullptr,
         isNamed},
        {{"anki-note-type",
          "the note type of kept cards in Anki; its fields Front and Back are filled (text)"},
         nullptr,
         nullptr,
         0,
         0,
         &Settings::ankiNoteType,
         nullptr,
         isNamed},
        {{"music-cache",
          "megabytes of music kept as rendered, so that it is synthesized once; past it the "
          "songs played longest ago go; 0: none kept (0..65536)"},
         nullptr,
         &Settings::musicCacheMb,
         0,
         65536},
    };
    // The gamepad rows are made from padActions() and put after the fixed ones, so a new pad
    // action gets its setting without a row written by hand.
    static const std::vector<Entry> withPad = [] {
        std::vector<Entry> out = all;
        for (std::size_t i = 0; i < kPadActionCount; ++i) {
            Entry e{{padActions()[i].setting, padActions()[i].help}, nullptr, nullptr, 0, 0};
            // Set after the braces, which stop at max; text, fit and valid keep their null
            // defaults. An index of 0 or more is what marks a row as a gamepad button.
            e.padAction = int(i);
            out.push_back(e);
        }
        return out;
    }();
    return withPad;
}

// Names are compared exactly, case included; an unknown one gives null, which callers must check
// for.
const Entry* find(const std::string& name) {
    for (const Entry& e : entries())
        if (name == e.name.name) return &e;
    return nullptr;
}

// A whole decimal number and nothing else: no blanks, no fraction, no sign but a minus where the
// range has room for one.
bool parseNumber(const std::string& text, int min, int max, int& value) {
    // Where the range starts at 0 the minus counts as a non-digit, so "-0" is refused although
    // from_chars would read it as 0. With speech-rate's -10..10, "-5" passes, as its digits start
    // at index 1.
    const std::size_t digits = min < 0 && text.starts_with('-') ? 1 : 0;
    if (text.size() <= digits || text[digits] < '0' || text[digits] > '9') return false;
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The end check refuses "12x", which from_chars would read as 12, and ec catches a number too
    // large for int. The caller's value is written only after all the checks, so a failure leaves
    // it alone.
    if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max) return false;
    value = v;
    return true;
}

// Any UTF-8 text that stays on its line.
bool isLineOfText(const std::string& text) {
    if (text.find_first_of("\r\n") != std::string::npos) return false;
    // Stateless: a sequence cut off at the end is an error, not a wait for more.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder does its work when its result is turned into a QString; without this variable
    // hasError() would have nothing to report.
    const QString decoded = utf8(QByteArrayView(text.data(), qsizetype(text.size())));
    return !utf8.hasError();
}

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    // The second search cannot fail, since a non-blank was found above. For "  a b " the first is
    // at 2 and the last at 4, so 3 characters are kept, the inner blank among them.
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// What is wrong with a line of teien.conf; empty when it is a comment, blank or a good setting.
// What the line holds is shown short and escaped: the file may hold anything.
std::string lineFault(Settings& s, std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back(); // edited on Windows
    const std::string t = trimmed(line);
    // Only a "#" at the start makes a comment; one further on belongs to the value.
    if (t.empty() || t.front() == '#') return {};
    const auto shown = [](const std::string& text) { return "\"" + Excerpt(text) + "\""; };
    // The first "=" divides the line, so "anki-deck=a=b" gives the value "a=b".
    const auto eq = t.find('=');
    if (eq == std::string::npos) return "no \"=\" in " + shown(t);
    const std::string name = trimmed(t.substr(0, eq));
    const std::string value = trimmed(t.substr(eq + 1));
    // Written by earlier versions, before the fit had three ways.
    if (name == "fullscreen-smooth" && (value == "0" || value == "1")) {
        // A "0" is accepted but leaves the fit as it stands.
        if (value == "1") s.fullscreenFit = Fit::Smooth;
        return {};
    }
    // Looked up here as well as in setSetting, which answers false both for an unknown name and
    // for a bad value; the warning tells the two apart.
    const Entry* e = find(name);
    if (!e) return "unknown setting " + shown(name);
    if (!setSetting(s, name, value))
        return "bad value " + shown(value) + " for " + name + " (" +
               (e->text             ? std::string("UTF-8 text")
                : e->fit            ? std::string("auto|whole|smooth|sharp")
                : e->padAction >= 0 ? std::string("a button or none")
                                    : std::to_string(e->min) + ".." + std::to_string(e->max)) +
               ")";
    return {};
}

} // namespace

Settings Settings::scripted() {
    Settings s;
    s.clickAdvances = false;
    s.confirmQuit = false;
    return s;
}

const char* fitName(Fit fit) {
    return kFitNames[static_cast<int>(fit)];
}

// Turns Auto into Whole or Sharp for the given screen; a fit the player chose comes back
// unchanged.
Fit resolvedFit(Fit fit, int screenWidth, int screenHeight) {
    if (fit != Fit::Auto) return fit;
    // On a screen smaller than the view the division below would give a scale of 0, all of the
    // height would count as unused, and Sharp would be chosen.
    if (screenWidth < kClientWidth || screenHeight < kClientHeight) return Fit::Whole;
    // The largest whole scale at which both sides fit. Only the height left over is then weighed,
    // in whole numbers: of 1000 rows, 240 unused still give Whole and 241 give Sharp.
    const int scale = std::min(screenWidth / kClientWidth, screenHeight / kClientHeight);
    // A quarter, give or take: 1280 × 800 leaves 24.9 % and is meant to fill.
    return (screenHeight - scale * kClientHeight) * 100 > screenHeight * 24 ? Fit::Sharp
                                                                            : Fit::Whole;
}

const std::vector<SettingName>& settingNames() {
    static const std::vector<SettingName> names = [] {
        std::vector<SettingName> out;
        for (const Entry& e : entries())
            out.push_back(e.name);
        return out;
    }();
    return names;
}

// Sets one setting from its text form, for lines of teien.conf among others. Text, fit, flag and
// number settings keep their old value when this returns false.
bool setSetting(Settings& s, const std::string& name, const std::string& value) {
    const Entry* e = find(name);
    // An empty value is refused, so that taking a button away has to be spelled "none";
    // assignPadButton is then given an empty name.
    if (e && e->padAction >= 0) {
        // Swapped with the action that had the button: a line of teien.conf written by hand
        // never leaves a button doing two things.
        return !value.empty() &&
               assignPadButton(s.pad, std::size_t(e->padAction), value == "none" ? "" : value);
    }
    if (e && e->text) {
        // The one-line rule keeps the file readable: a line break in a value would be read back as
        // a second setting.
        if (!isLineOfText(value) || (e->valid && !e->valid(value))) return false;
        s.*(e->text) = value;
        return true;
    }
    if (e && e->fit) {
        for (int i = 0; i < 4; ++i)
            if (value == kFitNames[i]) {
                s.*(e->fit) = static_cast<Fit>(i);
                return true;
            }
        return false;
    }
    // Pad, text and fit rows have returned by now, so what is left is a flag, a number or an
    // unknown name.
    int v = 0;
    if (!e || !parseNumber(value, e->min, e->max, v)) return false;
    if (e->flag)
        s.*(e->flag) = v != 0;
    else
        s.*(e->number) = v;
    return true;
}

// The counterpart of setSetting, in the form that it accepts. An unknown name gives an empty
// string, just as an empty text setting does.
std::string settingText(const Settings& s, const std::string& name) {
    const Entry* e = find(name);
    if (!e) return {};
    if (e->padAction >= 0) {
        const std::string& button = s.pad[std::size_t(e->padAction)];
        // Written as "none" because setSetting would refuse the empty value on the next load.
        return button.empty() ? "none" : button;
    }
    if (e->text) return s.*(e->text);
    if (e->fit) return fitName(s.*(e->fit));
    return e->flag ? (s.*(e->flag) ? "1" : "0") : std::to_string(s.*(e->number));
}

fs::path settingsFile() {
    return library::configDir() / "teien.conf";
}

// Lines are applied from top to bottom to one set of defaults, so a setting the file leaves out
// keeps its default and, for a plain value given twice, the last good line counts.
Settings loadSettings(const fs::path& file, const std::function<void(const std::string&)>& warn) {
    std::string bytes;
    try {
        bytes = readSmallFile(file);
    } catch (const std::system_error& e) {
        // Having no file yet is normal and passes without a warning.
        if (e.code() != std::errc::no_such_file_or_directory)
            warn(file.string() + ": " + e.code().message() + "; the defaults are used");
        return {};
    }
    // A byte order mark some editors put before UTF-8 text.
    std::size_t pos = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    Settings s;
    // A line this version does not know (a newer version's setting, a slip of the hand) leaves
    // the others as they are; a file of nothing but such lines is named a few lines at most.
    constexpr int kNamed = 5;
    int bad = 0;
    for (int line = 1; pos < bytes.size(); ++line) {
        std::size_t end = bytes.find('\n', pos);
        // A last line without a line break ends at the end of the text; pos then goes one past it
        // and the loop stops.
        if (end == std::string::npos) end = bytes.size();
        const std::string fault = lineFault(s, bytes.substr(pos, end - pos));
        // The count goes up only for a faulty line, and goes on past the limit for the summary:
        // with 7 bad lines, 5 are named and the summary says 2 more.
        if (!fault.empty() && ++bad <= kNamed)
            warn(file.string() + ":" + std::to_string(line) + ": " + fault +
                 "; the line is skipped");
        pos = end + 1;
    }
    if (bad > kNamed)
        warn(file.string() + ": " + std::to_string(bad - kNamed) + " more bad line" +
             (bad - kNamed == 1 ? "" : "s") + " skipped");
    return s;
}

// Writes the whole file anew from the table, so comments added by hand and lines that were not
// understood are not carried over. Each help text must be a single line, as only its start gets
// the "#".
bool saveSettings(const fs::path& file, const Settings& s) {
    std::string text = "# Teien's settings: name=value, one a line (teien --help lists them).\n";
    for (const SettingName& n : settingNames())
        text += std::string("\n# ") + n.help + "\n" + n.name + "=" + settingText(s, n.name) + "\n";
    // The code is not looked at: if the folder could not be made, the write below decides the
    // result.
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    try {
        writeFileAtomically(file, text);
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

} // namespace teien::comforts
