// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QtSpeech.h"
#include "support/Harness.h"
#include "support/Wait.h"
#include "ui/FakeSpeechEngine.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

using namespace teien;

namespace {
// Tests the choice of voice and the rate as plain functions, then QtSpeech on the fake engine. A
// Speaker sets up the fake, builds a QtSpeech on it and gathers its warnings and the number of
// texts done. The usual course is to say a text, wait until the fake's record shows it, tell the
// fake to finish or break, and wait for the count. The first wait must not be left out: the engine
// runs on its own thread, and a finish sent before the text has arrived would end nothing.
const QLocale kUs(QLocale::English, QLocale::UnitedStates);
const QLocale kJapan(QLocale::Japanese, QLocale::Japan);

// Looks through a copy of the record for the whole line, so it can be asked again and again while
// the engine's thread is still writing.
bool called(const std::string& call) {
    for (const std::string& c : test::fakeSpeechCalls())
        if (c == call) return true;
    return false;
}

// The texts the engine was asked to say.
std::vector<std::string> said() {
    std::vector<std::string> out;
    for (const std::string& c : test::fakeSpeechCalls())
        if (c.starts_with("say ")) out.push_back(c.substr(4));
    return out;
}

// A QtSpeech on the fake engine, and what it tells.
struct Speaker {
    explicit Speaker(const test::FakeSpeechSetup& setup, const std::string& voice = {},
                     int rate = 0, const QString& engine = "teien-fake", SpeechLimits limits = {}) {
        test::ensureApp();
        // Before QtSpeech is made, since the engine takes its setup when it is created, and so
        // that the record starts empty.
        test::setUpFakeSpeech(setup);
        speech = std::make_unique<QtSpeech>(
            voice, rate, [this](const std::string& w) { warnings.push_back(w); }, engine, limits);
        // The warnings' callback is passed to the constructor instead, because a missing engine is
        // reported there already, before onDone could be set.
        speech->onDone = [this] { ++done; };
    }
    std::unique_ptr<QtSpeech> speech;
    std::vector<std::string> warnings;
    int done = 0;
};

test::FakeSpeechSetup voices() {
    test::FakeSpeechSetup s;
    // Alan comes first, so the engine starts out in English: a Kyoko in the results was chosen by
    // QtSpeech and not simply left as it was.
    s.voices = {{"Alan", kUs}, {"Kyoko", kJapan}, {"Otoya", kJapan}};
    return s;
}
} // namespace

TEST(QtSpeech, TheVoiceIsTheNamedOneElseTheFirstJapaneseElseTheEngines) {
    // Two voices differ only in case, to show that an exact name goes first: "kyoko" finds 2
    // although "Kyoko" stands before it at 1.
    const QList<QVoice> mixed = {test::fakeVoice("Alan", kUs), test::fakeVoice("Kyoko", kJapan),
                                 test::fakeVoice("kyoko", kUs), test::fakeVoice("Otoya", kJapan)};
    const QList<QVoice> english = {test::fakeVoice("Alan", kUs), test::fakeVoice("Bess", kUs)};
    struct Case {
        const QList<QVoice>* voices;
        const char* wanted;
        qsizetype chosen;
    };
    // "OTOYA" has no exact match and finds 3 with case ignored. "Nobody" falls back to the first
    // Japanese voice, 1. Among English voices only, an unknown name gives -1, which leaves the
    // engine's own voice.
    const Case cases[] = {
        {&mixed, "", 1},      {&mixed, "Otoya", 3},  {&mixed, "kyoko", 2},
        {&mixed, "OTOYA", 3}, {&mixed, "Nobody", 1}, {&mixed, "Alan", 0},
        {&english, "", -1},   {&english, "Bess", 1}, {&english, "Kyoko", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseVoice(*c.voices, c.wanted), c.chosen) << c.wanted;
    EXPECT_EQ(ChooseVoice({}, ""), -1);
    // A translation is read by the first voice of its language.
    EXPECT_EQ(ChooseVoice(mixed, "", QLocale::English), 0);
    // A voice asked for by name wins over the language of the text.
    EXPECT_EQ(ChooseVoice(mixed, "Otoya", QLocale::English), 3);
    EXPECT_EQ(ChooseVoice(mixed, "", QLocale::French), -1);
}

TEST(QtSpeech, TheRateSettingIsTheEnginesScaledDown) {
    // A tenth of the setting, held within the engine's range: 5 gives 0.5, and 25 gives 1.0 and
    // not 2.5.
    const std::pair<int, double> cases[] = {{-10, -1.0}, {-3, -0.3}, {0, 0.0},
                                            {5, 0.5},    {10, 1.0},  {25, 1.0}};
    for (const auto& [setting, rate] : cases)
        EXPECT_DOUBLE_EQ(SpeechRate(setting), rate) << setting;
}

TEST(QtSpeech, StartsWithTheChosenVoiceItsLocaleAndTheRate) {
    test::FakeSpeechSetup english;
    english.voices = {{"Alan", kUs}, {"Bess", kUs}};
    struct Case {
        test::FakeSpeechSetup setup;
        const char* voice;
        int rate;
        const char* settings; // locale, voice, rate
        const char* warning;
    };
    // The settings are as fakeSpeechSettings() writes them: "otoya" at -10 reads "ja_JP Otoya -1".
    // As the fake lists only the current locale's voices and starts in en_US, reaching Kyoko or
    // Otoya takes a look into the other locale. An unknown name warns, and says which voice reads
    // instead.
    const Case cases[] = {
        {voices(), "", 0, "ja_JP Kyoko 0", ""},
        {voices(), "", 5, "ja_JP Kyoko 0.5", ""},
        {voices(), "otoya", -10, "ja_JP Otoya -1", ""},
        {voices(), "Alan", 3, "en_US Alan 0.3", ""},
        {voices(), "Nobody", 0, "ja_JP Kyoko 0",
         "speech voice \"Nobody\" not found; reading with \"Kyoko\""},
        {english, "", 0, "en_US Alan 0", ""},
        {english, "Bess", 0, "en_US Bess 0", ""},
        {english, "Nobody", 0, "en_US Alan 0",
         "speech voice \"Nobody\" not found; reading with the engine's own voice"},
    };
    for (const Case& c : cases) {
        Speaker s(c.setup, c.voice, c.rate);
        // Something said is said after the start, whose settings then hold, and is done after
        // the start has been told.
        s.speech->say("あ");
        ASSERT_TRUE(test::waitFor([] { return called("say あ"); })) << c.voice;
        EXPECT_EQ(test::fakeSpeechSettings(), c.settings) << c.voice;
        test::finishFakeSpeech();
        ASSERT_TRUE(test::waitFor([&] { return s.done == 1; })) << c.voice;
        EXPECT_EQ(s.warnings,
                  *c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{})
            << c.voice;
        EXPECT_TRUE(s.speech->available());
    }
}

TEST(QtSpeech, ATextSaidToItsEndIsDone) {
    Speaker s(voices());
    EXPECT_TRUE(s.speech->available());
    EXPECT_FALSE(s.speech->speaking());
    s.speech->say("ただいま。");
    // True from the call on, before the engine has even been given the text.
    EXPECT_TRUE(s.speech->speaking());
    ASSERT_TRUE(test::waitFor([] { return called("say ただいま。"); }));
    // The fake goes on speaking until told, so the count cannot have moved yet.
    EXPECT_EQ(s.done, 0);
    test::finishFakeSpeech();
    ASSERT_TRUE(test::waitFor([&] { return s.done == 1; }));
    EXPECT_FALSE(s.speech->speaking());
    // One call and no more: a text that ends by itself is not followed by a stop.
    EXPECT_EQ(test::fakeSpeechCalls(), std::vector<std::string>{"say ただいま。"});
    EXPECT_TRUE(s.warnings.empty());
}

TEST(QtSpeech, ATextCutOffIsNotDone) {
    Speaker s(voices());
    s.speech->say("一");
    ASSERT_TRUE(test::waitFor([] { return called("say 一"); }));
    s.speech->stop();
    // Silent for the caller at once, though the engine reports the cut only later.
    EXPECT_FALSE(s.speech->speaking());
    // The next text, said while the cut is still on its way, waits for it and is the only one
    // done.
    s.speech->say("二");
    ASSERT_TRUE(test::waitFor([] { return called("say 二"); }));
    // The order shows the wait: the second text is handed over only after the stop.
    EXPECT_EQ(test::fakeSpeechCalls(), (std::vector<std::string>{"say 一", "stop", "say 二"}));
    test::finishFakeSpeech();
    // One and not two: the Ready that came from the cut was not taken for the end of a text.
    ASSERT_TRUE(test::waitFor([&] { return s.done == 1; }));
    // A third round, to show that the cut leaves nothing behind that would swallow or double a
    // later end.
    s.speech->say("三");
    ASSERT_TRUE(test::waitFor([] { return called("say 三"); }));
    test::finishFakeSpeech();
    ASSERT_TRUE(test::waitFor([&] { return s.done == 2; }));
    EXPECT_EQ(test::fakeSpeechCalls(),
              (std::vector<std::string>{"say 一", "stop", "say 二", "say 三"}));
}

TEST(QtSpeech, ANewTextCutsOffTheOneBeingSaid) {
    // The cut is reported only when the test says so: a busy machine could otherwise let the
    // engine report it between the two texts.
    test::FakeSpeechSetup setup = voices();
    setup.cutsWhenTold = true;
    Speaker s(setup);
    s.speech->say("一");
    ASSERT_TRUE(test::waitFor([] { return called("say 一"); }));
    s.speech->say("二");
    s.speech->say("三");
    // The stop has to be on record before the next line, so that this finish is the report of the
    // cut.
    ASSERT_TRUE(test::waitFor([] { return called("stop"); }));
    test::finishFakeSpeech();
    ASSERT_TRUE(test::waitFor([] { return called("say 三"); }));
    // The engine is stopped once, and "二", replaced before it was said, never reaches it.
    EXPECT_EQ(test::fakeSpeechCalls(), (std::vector<std::string>{"say 一", "stop", "say 三"}));
    EXPECT_EQ(s.done, 0);
    // The second finish ends the last text, the only one of the three that counts as done.
    test::finishFakeSpeech();
    ASSERT_TRUE(test::waitFor([&] { return s.done == 1; }));
    EXPECT_FALSE(s.speech->speaking());
}

TEST(QtSpeech, NothingToSayIsDoneAtOnce) {
    Speaker s(voices());
    s.speech->say("");
    // Even here the end does not come from within say(): the text counts as being said until the
    // event loop runs.
    EXPECT_TRUE(s.speech->speaking());
    ASSERT_TRUE(test::waitFor([&] { return s.done == 1; }));
    EXPECT_FALSE(s.speech->speaking());
}

TEST(QtSpeech, WithoutTheEngineReadingAloudIsOffWithOneWarning) {
    Speaker s(voices(), "", 0, "teien-none");
    // Known as soon as the constructor returns, with no waiting, since no plug-in has that name.
    EXPECT_FALSE(s.speech->available());
    ASSERT_EQ(s.warnings.size(), 1u);
    // Checked in pieces, because the engines listed in the middle depend on what is installed.
    EXPECT_TRUE(s.warnings[0].starts_with("no speech engine (no \"teien-none\" among "))
        << s.warnings[0];
    EXPECT_NE(s.warnings[0].find("teien-fake"), std::string::npos) << s.warnings[0];
    EXPECT_TRUE(s.warnings[0].ends_with("); reading aloud is off")) << s.warnings[0];
    // Without an engine these calls do nothing: no text, no end, and no second warning.
    s.speech->say("あ");
    s.speech->stop();
    EXPECT_FALSE(s.speech->speaking());
    EXPECT_EQ(s.done, 0);
    EXPECT_EQ(s.warnings.size(), 1u);
}

TEST(QtSpeech, AnEngineInErrorAtTheStartIsNone) {
    test::FakeSpeechSetup broken = voices();
    broken.startState = QTextToSpeech::Error;
    broken.startError = "Connection to speech-dispatcher failed";
    Speaker s(broken);
    s.speech->say("あ"); // while it starts: ends with the start, so that nothing waits on it
    // The start is still under way, so the failure is not known yet and the text is accepted.
    EXPECT_TRUE(s.speech->available());
    ASSERT_TRUE(test::waitFor([&] { return !s.speech->available(); }));
    EXPECT_EQ(s.warnings, std::vector<std::string>{"no speech engine (teien-fake: Connection to "
                                                   "speech-dispatcher failed); reading aloud is "
                                                   "off"});
    // Counted as done although it was never said, so that a caller waiting for the end goes on.
    EXPECT_EQ(s.done, 1);
    EXPECT_FALSE(s.speech->speaking());
    s.speech->say("い");
    EXPECT_FALSE(s.speech->speaking());
    EXPECT_EQ(said(), std::vector<std::string>{});
}

TEST(QtSpeech, AnEngineThatBreaksDownEndsTheTextAndWarnsOnce) {
    Speaker s(voices());
    s.speech->say("一");
    ASSERT_TRUE(test::waitFor([] { return called("say 一"); }));
    // Sent once the text has reached the engine, so this is a breakdown in the middle of speaking
    // and gets another warning than a failed start.
    test::breakFakeSpeech("the sound device is gone");
    ASSERT_TRUE(test::waitFor([&] { return s.done == 1; }));
    EXPECT_FALSE(s.speech->available());
    EXPECT_FALSE(s.speech->speaking());
    EXPECT_EQ(s.warnings, std::vector<std::string>{"the speech engine failed (teien-fake: the "
                                                   "sound device is gone); reading aloud is off"});
}

TEST(QtSpeech, AnEngineThatDoesNotStartInTimeIsNone) {
    test::FakeSpeechSetup stuck = voices();
    // The plug-in waits inside the engine's creation until releaseFakeSpeech(), so the release
    // must come before the Speaker goes; otherwise the engine's thread would stay stuck there.
    stuck.hold = true;
    {
        // 50 ms is the 0.05 s in the warning.
        Speaker s(stuck, "", 0, "teien-fake", {.startMs = 50});
        s.speech->say("あ");
        ASSERT_TRUE(test::waitFor([&] { return !s.speech->available(); }));
        EXPECT_EQ(
            s.warnings,
            std::vector<std::string>{
                "no speech engine (teien-fake gave no answer in 0.05 s); reading aloud is off"});
        EXPECT_EQ(s.done, 1);
        // Starting late changes nothing.
        test::releaseFakeSpeech();
        s.speech->say("い");
        EXPECT_FALSE(s.speech->speaking());
    }
    // Read after the Speaker is gone, so a text handed to the late engine on its way out would
    // show up too.
    EXPECT_EQ(said(), std::vector<std::string>{});
}

TEST(QtSpeech, AnEngineThatNeverBeginsATextIsBroken) {
    test::FakeSpeechSetup silent = voices();
    // The fake records the text but never turns to Speaking, so only the limit on beginning can
    // end the wait.
    silent.silent = true;
    Speaker s(silent, "", 0, "teien-fake", {.beginMs = 50});
    s.speech->say("一");
    ASSERT_TRUE(test::waitFor([&] { return s.done == 1; }));
    EXPECT_FALSE(s.speech->available());
    EXPECT_EQ(s.warnings, std::vector<std::string>{"the speech engine failed (teien-fake: nothing "
                                                   "said 0.05 s after being asked); reading "
                                                   "aloud is off"});
    // Should it begin after all, it is cut off.
    ASSERT_TRUE(test::waitFor([] { return called("stop"); }));
    // The fake records a stop even when it is not speaking, so the cut can be seen here.
    EXPECT_EQ(test::fakeSpeechCalls(), (std::vector<std::string>{"say 一", "stop"}));
}

TEST(QtSpeech, AnEngineThatNeverEndsATextIsBroken) {
    // The time allowed grows with the text: 40 ms to begin and 20 ms for each of three characters
    // make 100 ms, the 0.1 s of the warning. The fake does begin, but nobody tells it to finish.
    Speaker s(voices(), "", 0, "teien-fake", {.beginMs = 40, .msPerChar = 20});
    s.speech->say("一二三");
    ASSERT_TRUE(test::waitFor([&] { return s.done == 1; }));
    EXPECT_FALSE(s.speech->available());
    EXPECT_EQ(s.warnings, std::vector<std::string>{"the speech engine failed (teien-fake: still "
                                                   "saying a text of 3 characters after 0.1 s); "
                                                   "reading aloud is off"});
    // The engine is still speaking when it is given up, so it has to be told to be quiet.
    ASSERT_TRUE(test::waitFor([] { return called("stop"); }));
}
