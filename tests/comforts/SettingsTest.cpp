// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "comforts/Settings.h"
#include "support/Harness.h"
#include "support/Hostile.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace fs = std::filesystem;
using namespace teien;
using comforts::Settings;

namespace {
// What one load gave: the settings, and each warning in the order the loader reported it, so that
// a test can compare both exactly.
struct Loaded {
    Settings settings;
    std::vector<std::string> warnings;
};

Loaded load(const fs::path& file) {
    Loaded l;
    l.settings =
        comforts::loadSettings(file, [&](const std::string& w) { l.warnings.push_back(w); });
    return l;
}

// Settings moved off their defaults, so that one lost on the way to the file and back shows up as
// an inequality. Several sit at an end of their range, such as 60000 and 0 for the waits and -10
// for the speech rate, to show that the bounds themselves are accepted. A setting not assigned
// here makes the trip at its default.
Settings unusual() {
    Settings s;
    s.clickAdvances = false;
    s.skipUnread = true;
    s.autoWaitMs = 60000;
    s.autoPerCharMs = 0;
    s.musicVolume = 7;
    s.effectsVolume = 0;
    s.voiceVolume = 99;
    s.mute = true;
    s.fullscreen = true;
    s.fullscreenFit = comforts::Fit::Sharp;
    s.windowScale = 3;
    s.confirmQuit = false;
    s.textFeed = "ws:9001";
    s.textFeedJson = true;
    s.readAloud = true;
    // The value holds spaces, brackets, Japanese and its own "=". It comes back whole only if the
    // line is split at the first "=" and the rest is left alone.
    s.speechVoice = "Japanese (ja) 女性 = 1";
    s.speechRate = -10;
    s.copyPages = true;
    s.readings = true;
    s.ankiDeck = "日本語::Teien";
    s.ankiNoteType = "Basic (and reversed card)";
    // Auto on A: reading on takes auto's X. Quick save on Back, and skip on no button at all.
    comforts::assignPadButton(s.pad, std::size_t(comforts::padActionIndex("auto")), "A");
    // Back is the look-up's by default and quick save has no button to give in return, so this
    // also leaves the look-up with none.
    comforts::assignPadButton(s.pad, std::size_t(comforts::padActionIndex("quick-save")), "Back");
    // An empty string takes the button away inside the program; in the file the same state is
    // written as "none", since an empty value is refused there.
    comforts::assignPadButton(s.pad, std::size_t(comforts::padActionIndex("skip")), "");
    return s;
}
} // namespace

// The names are the keys of the file, so a renamed one would turn a line the user already has into
// an unknown setting. The whole list is compared, which means a setting added, dropped or moved
// has to be changed here too.
TEST(Settings, NamesComeInTheFileOrderEachWithHelp) {
    std::vector<std::string> names;
    for (const auto& n : comforts::settingNames()) {
        names.push_back(n.name);
        EXPECT_NE(std::string(n.help), "") << n.name;
    }
    EXPECT_EQ(names, (std::vector<std::string>{
                         "click-advance",  "skip-unread",    "auto-wait",        "auto-per-char",
                         "volume-music",   "volume-effects", "volume-voice",     "mute",
                         "fullscreen",     "fullscreen-fit", "window-scale",     "read-aloud",
                         "speech-voice",   "speech-rate",    "copy-pages",       "confirm-quit",
                         "text-feed",      "text-feed-json", "original-toggles", "readings",
                         "lookup-pointer", "anki-deck",      "anki-note-type",   "music-cache",
                         "pad-read-on",    "pad-menu",       "pad-skip",         "pad-auto",
                         "pad-backlog",    "pad-hide",       "pad-back",         "pad-quick-save",
                         "pad-quick-load", "pad-saves",      "pad-screenshot",   "pad-fullscreen",
                         "pad-original",   "pad-lookup",     "pad-card"}));
    // Scripted runs differ from the defaults in these two settings and no others: with both turned
    // back on, the whole object has to equal a fresh one.
    Settings scripted = Settings::scripted();
    EXPECT_FALSE(scripted.clickAdvances);
    EXPECT_FALSE(scripted.confirmQuit);
    scripted.clickAdvances = true;
    scripted.confirmQuit = true;
    EXPECT_EQ(scripted, Settings());
}

TEST(Settings, RoundTripThroughANewFolder) {
    test::TempGame home;
    // Nothing here makes config/teien first, so the save has to create the folders as well as the
    // file.
    const fs::path file = home.dir() / "config" / "teien" / "teien.conf";
    ASSERT_TRUE(comforts::saveSettings(file, unusual()));
    const Loaded l = load(file);
    EXPECT_EQ(l.settings, unusual());
    EXPECT_TRUE(l.warnings.empty());
    // Every setting is written, so a user can see what there is to change.
    const std::string text = home.read("config/teien/teien.conf");
    // The newline before and the "=" after pin the whole key: "fullscreen" is not satisfied by
    // "pad-fullscreen=" or by "fullscreen-fit=". It also means that no setting can stand on the
    // very first line of the file.
    for (const auto& n : comforts::settingNames())
        EXPECT_NE(text.find(std::string("\n") + n.name + "="), std::string::npos) << n.name;
}

// No file is the normal state of a first start, so it gives no warning, unlike a path that exists
// but cannot be read as a file.
TEST(Settings, AMissingFileGivesTheDefaultsQuietly) {
    test::TempGame home;
    const Loaded l = load(home.dir() / "none" / "teien.conf");
    EXPECT_EQ(l.settings, Settings());
    EXPECT_TRUE(l.warnings.empty());
}

TEST(Settings, TheLearnersSettingsStartOffAndInTeiensDeck) {
    const Settings s;
    EXPECT_FALSE(s.readings);
    EXPECT_EQ(s.ankiDeck, "Teien");
    EXPECT_EQ(s.ankiNoteType, "Basic");
    test::TempGame home;
    home.write("teien.conf",
               "readings=1\nanki-deck = Japanese::Mining \nanki-note-type=Sentence\n");
    const Loaded l = load(home / "teien.conf");
    EXPECT_TRUE(l.warnings.empty());
    EXPECT_TRUE(l.settings.readings);
    // The blanks around the "=" and at the end of the line are dropped, while the "::" inside the
    // name is kept.
    EXPECT_EQ(l.settings.ankiDeck, "Japanese::Mining");
    EXPECT_EQ(l.settings.ankiNoteType, "Sentence");
}

TEST(Settings, AHandWrittenFileWithCommentsAndBlanks) {
    test::TempGame home;
    // The first three bytes are a UTF-8 byte order mark. Left in place, it would hide the "#" and
    // the line would be warned about as one with no "=". Lines ending in CR LF and in LF alone are
    // mixed on purpose.
    home.write("teien.conf", "\xEF\xBB\xBF# mine\n\n  auto-wait = 2000 \r\nmute=1\n# end\n"
                             "speech-rate=-3\nspeech-voice = ja  voice \r\n");
    const Loaded l = load(home / "teien.conf");
    Settings expected;
    expected.autoWaitMs = 2000;
    expected.mute = true;
    expected.speechRate = -3;
    // Only the ends are trimmed: the two spaces inside the value stay, the one before the CR goes.
    expected.speechVoice = "ja  voice";
    EXPECT_EQ(l.settings, expected);
    EXPECT_TRUE(l.warnings.empty());
}

TEST(Settings, ABadLineIsNamedShortAndSkippedAndTheRestKept) {
    struct Case {
        std::string line;
        std::string warning; // after the file's path and ":2: "
    };
    // Far longer than any real key; the warning may quote 60 characters of it and then an
    // ellipsis.
    const std::string longName(20000, 'n');
    // The values are quoted as they stand after trimming, so two spaces come out as "". A "#"
    // opens a comment only at the start of a line, which makes "1 # on" one bad value. 60001 is
    // one past the limit, and 99999999999 is too big for 32 bits and has to be refused, not
    // wrapped into range.
    const Case cases[] = {
        {"volume=5", "unknown setting \"volume\""},
        // A setting of a newer version.
        {"subtitle-size=3", "unknown setting \"subtitle-size\""},
        {"fullscreen", "no \"=\" in \"fullscreen\""},
        {"mute=2", "bad value \"2\" for mute (0..1)"},
        {"mute=", "bad value \"\" for mute (0..1)"},
        {"auto-wait=60001", "bad value \"60001\" for auto-wait (0..60000)"},
        {"volume-voice=-1", "bad value \"-1\" for volume-voice (0..100)"},
        {"volume-music=5.5", "bad value \"5.5\" for volume-music (0..100)"},
        {"auto-per-char=99999999999", "bad value \"99999999999\" for auto-per-char (0..1000)"},
        {"mute=1 # on", "bad value \"1 # on\" for mute (0..1)"},
        {"=1", "unknown setting \"\""},
        {"speech-rate=11", "bad value \"11\" for speech-rate (-10..10)"},
        {"speech-rate=--1", "bad value \"--1\" for speech-rate (-10..10)"},
        // What a terminal would act on, and bytes that are no text, are shown escaped.
        {"speech-voice=a\rb", "bad value \"a\\x0Db\" for speech-voice (UTF-8 text)"},
        {"speech-voice=\x93\xfa", "bad value \"\\x93\\xFA\" for speech-voice (UTF-8 text)"},
        {"\x1b]0;owned\x07\x1b[2J\xc2\x9b=1",
         "unknown setting \"\\x1B]0;owned\\x07\\x1B[2J\\u009B\""},
        {"a\\b\xe5\xba\xad=1", "unknown setting \"a\\\\b\xe5\xba\xad\""},
        // A gamepad's button: one of those an action can have, or none.
        {"pad-auto=Z", "bad value \"Z\" for pad-auto (a button or none)"},
        {"pad-auto=", "bad value \"\" for pad-auto (a button or none)"},
        {"pad-menu=Start", "bad value \"Start\" for pad-menu (a button or none)"},
        {"pad-read-on=DpadUp", "bad value \"DpadUp\" for pad-read-on (a button or none)"},
        {"pad-skip=a", "bad value \"a\" for pad-skip (a button or none)"},
        {"pad-nothing=A", "unknown setting \"pad-nothing\""},
        // Anki has no deck or note type without a name.
        {"anki-deck=", "bad value \"\" for anki-deck (UTF-8 text)"},
        {"anki-note-type=  ", "bad value \"\" for anki-note-type (UTF-8 text)"},
        {"readings=yes", "bad value \"yes\" for readings (0..1)"},
        // A long line is cut.
        {longName + "=1", "unknown setting \"" + std::string(60, 'n') + "\u2026\""},
    };
    for (const Case& c : cases) {
        test::TempGame home;
        // The bad line is the second of three, with a good one on each side: the first must
        // survive it and the third must still be read.
        home.write("teien.conf", "mute=1\n" + c.line + "\nauto-wait=5\n");
        const Loaded l = load(home / "teien.conf");
        Settings expected;
        expected.mute = true;
        expected.autoWaitMs = 5;
        EXPECT_EQ(l.settings, expected) << c.line;
        // Comparing with a list of one also proves that a bad line is reported once, not twice.
        EXPECT_EQ(l.warnings, std::vector<std::string>{(home / "teien.conf").string() + ":2: " +
                                                       c.warning + "; the line is skipped"})
            << c.line;
    }
}

TEST(Settings, AFileOfBadLinesNamesAFewOfThem) {
    test::TempGame home;
    std::string text;
    // The length of 5 is needed because of the NUL: without it the string would end there, losing
    // the "=" and the newline, and the lines would run together.
    for (int i = 0; i < 1000; ++i)
        text += std::string("\xff\xfe\0=\n", 5);
    home.write("teien.conf", text + "mute=1\n");
    const Loaded l = load(home / "teien.conf");
    Settings expected;
    expected.mute = true;
    EXPECT_EQ(l.settings, expected);
    ASSERT_EQ(l.warnings.size(), 6u);
    EXPECT_EQ(l.warnings[4], (home / "teien.conf").string() +
                                 ":5: unknown setting \"\\xFF\\xFE\\x00\"; the line is skipped");
    EXPECT_EQ(l.warnings[5], (home / "teien.conf").string() + ": 995 more bad lines skipped");
}

TEST(Settings, AFileOfAnyShapeIsNeitherWaitedOnNorReadWhole) {
    // Each shape in kShapes needs an entry here, since at() throws for one that has none.
    const std::map<test::Shape, std::string> faults = {{test::Shape::Fifo, "Not a regular file"},
                                                       {test::Shape::Folder, "Is a directory"},
                                                       {test::Shape::DevZero, "Not a regular file"},
                                                       {test::Shape::Huge, "File too large"}};
    for (const test::Shape shape : test::kShapes) {
        test::TempGame home;
        const fs::path file = home / "config/teien.conf";
        test::makeShape(file, shape);
        Loaded l;
        // Opening a FIFO that has no writer can block for good, and a device of zeros has no end,
        // so the load runs against a time limit. After it the defaults must be whole, with one
        // warning giving the reason.
        EXPECT_TRUE(test::returnsInTime([&] { l = load(file); }, file)) << test::shapeName(shape);
        EXPECT_EQ(l.settings, Settings()) << test::shapeName(shape);
        EXPECT_EQ(l.warnings, std::vector<std::string>{file.string() + ": " + faults.at(shape) +
                                                       "; the defaults are used"})
            << test::shapeName(shape);
    }
}

TEST(Settings, SetSettingRejectsBadValuesAndKeepsTheSetting) {
    // Text is taken here as it is given, without the trimming a line of the file gets, so " 5" and
    // "A " are refused. Names of buttons and fits must match in case. "-0" is refused for mute
    // although zero is in range, and "\xe6\x97" is a three-byte UTF-8 character cut short.
    const std::pair<const char*, const char*> bad[] = {
        {"mute", "yes"},          {"mute", "01x"},
        {"click-advance", "2"},   {"auto-wait", "-5"},
        {"auto-wait", "+5"},      {"auto-wait", " 5"},
        {"volume-music", "101"},  {"volume-music", "1e2"},
        {"volume-effects", ""},   {"no-such", "1"},
        {"mute", "-0"},           {"copy-pages", "-1"},
        {"speech-rate", "-11"},   {"speech-rate", "-"},
        {"speech-rate", "+1"},    {"speech-rate", "1-"},
        {"speech-voice", "a\nb"}, {"speech-voice", "\xe6\x97"},
        {"fullscreen-fit", "1"},  {"fullscreen-fit", "Sharp"},
        {"text-feed", "ws:0"},    {"text-feed", "ws:65536"},
        {"text-feed", "ws:x"},    {"window-scale", "5"},
        {"pad-auto", "Start"},    {"pad-auto", "DpadLeft"},
        {"pad-auto", "x"},        {"pad-auto", ""},
        {"pad-auto", "None"},     {"pad-hide", "A "},
        {"readings", "2"},        {"anki-deck", ""},
        {"anki-deck", " \t"},     {"anki-note-type", "a\nb"},
    };
    // Starting from changed settings shows that a refusal leaves the old value, and does not fall
    // back to the default or swap any pad buttons.
    const Settings before = unusual();
    for (const auto& [name, value] : bad) {
        Settings s = before;
        EXPECT_FALSE(comforts::setSetting(s, name, value)) << name << "=" << value;
        EXPECT_EQ(s, before) << name << "=" << value;
    }
    // Each setting is applied as text, in file order, onto the defaults. The pad buttons have to
    // settle although each one may swap: read-on taking X hands A to auto, so "A" for auto moves
    // nothing later.
    Settings s;
    for (const auto& n : comforts::settingNames())
        ASSERT_TRUE(comforts::setSetting(s, n.name, comforts::settingText(unusual(), n.name)));
    EXPECT_EQ(s, unusual());
    EXPECT_EQ(comforts::settingText(s, "no-such"), "");
}

TEST(Settings, APadButtonWrittenByHandIsSwappedNeverDoubled) {
    test::TempGame home;
    // Auto takes A: reading on gets auto's X. Hide goes: Y does nothing. Then the backlog takes
    // X from reading on, which gets LB.
    home.write("teien.conf", "pad-auto=A\npad-hide=none\npad-backlog = X\n");
    const Loaded l = load(home / "teien.conf");
    EXPECT_TRUE(l.warnings.empty());
    const auto button = [&](const char* id) {
        return l.settings.pad[std::size_t(comforts::padActionIndex(id))];
    };
    EXPECT_EQ(button("auto"), "A");
    EXPECT_EQ(button("backlog"), "X");
    EXPECT_EQ(button("read-on"), "LeftShoulder");
    EXPECT_EQ(button("hide"), "");
    EXPECT_EQ(button("menu"), "B");
    // The map holds an empty string for no button, but the text form is "none", which can be read
    // back.
    EXPECT_EQ(comforts::settingText(l.settings, "pad-hide"), "none");
    std::set<std::string> used;
    // The insert fails for a button already seen. Empty entries are passed over, as several
    // actions may have no button at once.
    for (const std::string& b : l.settings.pad)
        EXPECT_TRUE(b.empty() || used.insert(b).second) << b << " does two things";
}

TEST(Settings, SaveToAPathUnderAFileFails) {
    test::TempGame home;
    home.write("file", "x");
    // A regular file stands where the folder should be, so the folder cannot be made; the save
    // must report that by returning false, not by throwing.
    EXPECT_FALSE(comforts::saveSettings(home / "file" / "teien.conf", Settings()));
}

TEST(Settings, TheFileLivesInTheConfigFolder) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied before setenv, which may invalidate the pointer getenv gave.
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    // This check must not end the test early: the lines after it put the variable back for the
    // tests that follow, and unset it if it was not set, which differs from setting it empty.
    EXPECT_EQ(comforts::settingsFile(), fs::path("/somewhere/config/teien/teien.conf"));
    if (old)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

// The key fullscreen-smooth is still read though it is not among the setting names: 1 becomes
// Smooth and 0 becomes Auto.
TEST(Settings, TheFitOfEarlierFilesAndAutoOnEachScreen) {
    test::TempGame home;
    home.write("teien.conf", "fullscreen-smooth=1\n");
    EXPECT_EQ(load(home / "teien.conf").settings.fullscreenFit, comforts::Fit::Smooth);
    home.write("teien.conf", "fullscreen-smooth=0\n");
    EXPECT_EQ(load(home / "teien.conf").settings.fullscreenFit, comforts::Fit::Auto);

    using comforts::Fit;
    struct Case {
        int width, height;
        Fit fit;
    };
    // 601 of 800 leaves 24.9 % unused, near enough a quarter; 1202 of 1440 and 1803 of 2160
    // leave less.
    const Case cases[] = {{1280, 800, Fit::Sharp},  {1920, 1080, Fit::Sharp},
                          {2560, 1440, Fit::Whole}, {3840, 2160, Fit::Whole},
                          {1024, 768, Fit::Whole},  {0, 0, Fit::Whole}};
    // Auto goes by the height left over at the largest whole scale. On 1080 lines only 601 fit,
    // leaving 44 %, so Sharp; on 768 the same 601 leave under 22 %, so Whole. A screen of size 0
    // gives Whole too.
    for (const Case& c : cases)
        EXPECT_EQ(comforts::resolvedFit(Fit::Auto, c.width, c.height), c.fit)
            << c.width << "x" << c.height;
    // A fit the player chose passes through unchanged, even on a screen where Auto would give
    // Sharp.
    EXPECT_EQ(comforts::resolvedFit(Fit::Smooth, 1280, 800), Fit::Smooth);
}
