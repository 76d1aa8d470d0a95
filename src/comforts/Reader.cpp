// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "comforts/Reader.h"

#include "app/Window.h"
#include "comforts/KeyName.h"
#include "comforts/PlainText.h"
#include "extras/Rooms.h"
#include "library/RecordFolder.h"
#include "platform/Escape.h"

#include <QLocale>
#include <algorithm>

namespace teien::comforts {

namespace {
constexpr int kSkipDelayMs = 30;
constexpr int kRecordDelayMs = 2000;
// Ctrl held this long is a hold, not the start of Ctrl+C.
constexpr int kHoldMs = 200;
constexpr std::uint32_t kBacklogColour = 0x9FC8FF; // apart from the story's red
constexpr std::uint32_t kMarkColour = 0xC0C0C0;
// Yellow between two dark lines: plain on the black text window, the light captions and any
// picture alike.
constexpr std::uint32_t kFocusColour = 0xFFD800;
constexpr int kFocusWidth = 4;
constexpr std::uint32_t kModeColour = 0xFFD800;

const char* reasonName(StopReason r) {
    switch (r) {
    case StopReason::Choice:
        return "choice";
    case StopReason::Unread:
        return "unread";
    case StopReason::End:
        return "end";
    case StopReason::Box:
        return "box";
    case StopReason::Input:
        break;
    }
    return "input";
}

// Characters of a page as the player reads them: line ends are not counted.
int characters(const std::string& utf8) {
    int n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80 && c != '\r' && c != '\n') ++n;
    return n;
}

void centreOf(const Control& c, int& x, int& y) {
    x = c.absLeft() + c.width / 2;
    y = c.absTop() + c.height / 2;
}

void frameAround(Control& frame, int left, int top, int width, int height) {
    frame.left = left - kFocusWidth;
    frame.top = top - kFocusWidth;
    frame.width = width + 2 * kFocusWidth;
    frame.height = height + 2 * kFocusWidth;
}
} // namespace

Reader::Reader(Window& w, Settings settings, ReaderHost& host, std::filesystem::path readFolder)
    : w_(w), settings_(settings), host_(host), readFolder_(std::move(readFolder)) {
    skipTimer_ = {"Skip", kSkipDelayMs, false, 0};
    autoTimer_ = {"Auto", settings_.autoWaitMs, false, 0};
    recordTimer_ = {"ReadRecord", kRecordDelayMs, false, 0};
    holdTimer_ = {"SkipHold", kHoldMs, false, 0};
    w_.comfortTimers = {&skipTimer_, &autoTimer_, &recordTimer_, &holdTimer_};
    w_.onTimer[&holdTimer_] = [this] {
        w_.enableTimer(holdTimer_, false);
        startSkip(true);
    };
    w_.onTimer[&skipTimer_] = [this] {
        w_.enableTimer(skipTimer_, false);
        if (skip_ && arrowReady() && !readOnShowsMore()) stopSkip(StopReason::End);
    };
    w_.onTimer[&autoTimer_] = [this] {
        w_.enableTimer(autoTimer_, false);
        if (auto_ && arrowReady() && !readOnShowsMore()) setAuto(false, StopReason::End);
    };
    w_.onTimer[&recordTimer_] = [this] {
        w_.enableTimer(recordTimer_, false);
        flush();
    };
    w_.onTextLine = [this](std::size_t offset, const std::string& text) { textLine(offset, text); };
    w_.onCommand = [this](char letter, const std::string& arg) { command(letter, arg); };
    w_.onScenarioOpened = [this] { scenarioOpened(); };
    w_.onBox = [this] {
        stopSkip(StopReason::Box);
        setAuto(false, StopReason::Box);
    };
    w_.afterEvent = [this] { afterEvent(); };
    w_.beforeEnd = [this] {
        if (inStory_ || story()) autoSave(atRest());
    };
    // The end of a sound is an event of its own: auto mode may go on from it.
    w_.media.wave().onEnd = [this] { w_.dispatch([] {}); };

    backlogText_ = w_.Label1;
    backlogText_.name = "backlog";
    backlogText_.foreColor = kBacklogColour;
    // Wide enough for "200/200", the most the backlog holds, on one line.
    place(backlogMark_, "backlogMark", ControlKind::Label, 543, 574, 110, 26);
    backlogMark_.foreColor = kMarkColour;
    backlogMark_.font = w_.Label1.font;
    // A click on it goes back to the page the backlog shows.
    place(backMark_, "backMark", ControlKind::Label, 463, 574, 70, 26);
    backMark_.foreColor = kMarkColour;
    backMark_.font = w_.Label1.font;
    backMark_.caption = "戻る";
    focusFrame_.name = "focus";
    focusFrame_.kind = ControlKind::Shape;
    focusFrame_.foreColor = kFocusColour;
    focusFrame_.border = kFocusWidth;
    place(modeMark_, "modeMark", ControlKind::Label, 590, 497, 62, 16);
    modeMark_.foreColor = kModeColour;
    modeMark_.backColor = 0x000000;
    modeMark_.opaque = true;
    modeMark_.font.pixelSize = 13;
    // The player's own pictures, as the window was made: a translation may redraw them.
    for (const Control* c : w_.controls())
        if (c->picturePath == "design") designArt_.emplace(c->picture.cacheKey(), c->name);
    applyGains();
}

Reader::~Reader() {
    flush();
    if (speech_) speech_->onDone = nullptr;
    w_.comfortTimers.clear();
    w_.onTextLine = nullptr;
    w_.onCommand = nullptr;
    w_.onScenarioOpened = nullptr;
    w_.onBox = nullptr;
    w_.afterEvent = nullptr;
    w_.beforeEnd = nullptr;
    w_.pictureFor = nullptr;
    w_.media.wave().onEnd = nullptr;
}

// ---- what the game shows ----

bool Reader::story() const {
    return w_.scenario.has_value() && w_.st.GameMode == True && w_.st.TitleMode != True;
}

bool Reader::arrowReady() const {
    return story() && w_.imgAhead.visible && w_.imgAhead.enabled && w_.st.Loading != True;
}

bool Reader::choiceShown() const {
    // The captions stay up with no text after a pick; the markers go.
    return story() && w_.imgSel[0].visible && w_.imgSel[0].enabled && w_.imgSel[1].visible &&
           w_.imgSel[1].enabled;
}

bool Reader::busy() const {
    return w_.ended() || w_.st.Loading == True;
}

SkipMode Reader::skipMode() const {
    if (!skip_) return SkipMode::Off;
    return settings_.skipUnread ? SkipMode::All : SkipMode::Read;
}

// ---- acting as the player ----

void Reader::readOn() {
    if (!arrowReady()) return;
    stopSpeaking();
    int x = 0, y = 0;
    centreOf(w_.imgAhead, x, y);
    w_.click(x, y);
}

bool Reader::readOnShowsMore() {
    const std::uint64_t before = pageSerial_;
    readOn();
    // A story that ends without going back to the title leaves the arrow up for ever.
    return pageSerial_ != before || !w_.scenario || !w_.scenario->atEnd();
}

void Reader::pick(int index) {
    if (!choiceShown()) return;
    int x = 0, y = 0;
    centreOf(w_.lblSel[index], x, y);
    w_.click(x, y);
}

// ---- watching the game ----

void Reader::textLine(std::size_t offset, const std::string& utf8) {
    if (lines_.count() > 0) {
        const std::size_t line = lines_.lineAt(offset);
        if (!record_.isRead(line)) {
            unreadPending_ = true;
            record_.markRead(line);
            armRecordTimer();
        }
    }
    // The window's text starts afresh exactly when the page buffer is empty.
    if (w_.txtTell.caption.empty()) {
        backlog_.startPage(pendingVoice_, offset);
        pageOffset_ = offset;
        pendingVoice_.clear();
        ++pageSerial_;
        stopSpeaking();
    }
    backlog_.appendText(utf8);
}

void Reader::command(char letter, const std::string& arg) {
    const WaveUse use = letter == 'v' ? WaveUse::Voice : WaveUse::Effects;
    if (use != waveUse_) {
        waveUse_ = use;
        applyGains();
    }
    if (letter == 'v' && w_.st.VoiceFlag == 1) pendingVoice_ = w_.appPath() + "\\" + arg;
    if (letter == 'n' || letter == 'v' || letter == 'r') waveLoops_ = letter == 'r';
    // The choice's block starts on the line after its command.
    if (letter == 's' && w_.scenario) choiceOffset_ = w_.scenario->position();
    // A transition leaves its end picture in Picture1, not the file Picture1 names.
    if (letter == 'a' || letter == 'b' || letter == 'd') transitionShown_ = true;
    if (letter == 'c') transitionShown_ = false;
    if (letter == 'E') storyEnded_ = true;
}

void Reader::scenarioOpened() {
    auto bytes = w_.scenario->sharedBytes();
    if (bytes != scenarioBytes_) {
        flush();
        scenarioBytes_ = bytes;
        lines_ = ScenarioLines(*bytes);
        record_ = ReadRecord::open(readFolder_, *bytes,
                                   [this](const std::string& m) { w_.host.warn(m); });
        scenarioKey_ = library::scenarioKey(*bytes);
    }
    // A new game, a load or a replay: a story of its own.
    leaveStory();
    storyEnded_ = false;
    transitionShown_ = false;
    backlog_.clear();
    pendingVoice_.clear();
    unreadPending_ = false;
    focus_ = -1;
    screenFocus_.clear();
}

void Reader::afterEvent() {
    if (inAfterEvent_ || w_.ended()) return;
    inAfterEvent_ = true;
    const bool inStory = story();
    if (!inStory) {
        stopSkip(StopReason::End);
        setAuto(false, StopReason::End);
        hidden_ = false;
        if (inStory_) {
            flush();
            leaveStory();
        }
        if (w_.st.TitleMode == True) backlog_.clear();
    }
    inStory_ = inStory;
    if (!choiceShown()) focus_ = -1;
    screenChanged();
    if (inStory) {
        // Reading that reaches a choice stops there; a mode turned on at a choice already shown
        // is not stopped by it.
        const bool choice = choiceShown();
        const bool choiceAppeared = choice && !choiceSeen_;
        if (choiceAppeared) {
            stopSkip(StopReason::Choice);
            setAuto(false, StopReason::Choice);
            unreadPending_ = false;
        }
        choiceSeen_ = choice;
        speakWhatChanged(choiceAppeared);
        if (skip_) finishTransitions();
        noteRest();
        // A choice gone back to was saved when it first came up.
        if (choiceAppeared && !restored_) autoSave(true);
        restored_ = false;
        if (arrowReady()) {
            if (!pendingVoice_.empty()) {
                backlog_.setVoice(pendingVoice_);
                pendingVoice_.clear();
            }
            if (skip_) {
                if (unreadPending_ && !settings_.skipUnread) {
                    stopSkip(StopReason::Unread);
                    // The page skipping stopped at is shown now.
                    speakWhatChanged(false);
                } else
                    w_.enableTimer(skipTimer_, true);
            }
            unreadPending_ = false;
            // A looping sound never falls silent: auto mode waits only for one that ends.
            const bool soundEnding = w_.media.wave().playing() && !waveLoops_;
            if (auto_ && !autoTimer_.enabled && !soundEnding && !speech().speaking()) {
                autoTimer_.interval =
                    settings_.autoWaitMs + settings_.autoPerCharMs * characters(w_.Label1.caption);
                w_.enableTimer(autoTimer_, true);
            }
        }
    }
    inAfterEvent_ = false;
}

void Reader::finishTransitions() {
    // Each step runs as the timer would run it, so the records a transition writes are written.
    for (int guard = 0; guard < 100000 && w_.Timer1.enabled && w_.st.EffectKind != 0 && !w_.ended();
         ++guard)
        w_.tick(w_.Timer1);
}

// ---- modes ----

void Reader::startSkip(bool held) {
    if (skip_ || !story()) return;
    skip_ = true;
    skipHeld_ = held;
    stopSpeaking();
    // What is on screen now has been seen.
    unreadPending_ = false;
    w_.trace("skip start");
    applyGains();
    w_.dispatch([] {});
}

void Reader::stopSkip(StopReason why) {
    if (!skip_) return;
    skip_ = skipHeld_ = false;
    w_.enableTimer(skipTimer_, false);
    w_.trace(std::string("skip stop ") + reasonName(why));
    applyGains();
    if (why == StopReason::Unread)
        notice(Translated("Skipping stopped: this text has not been read yet"));
}

void Reader::setAuto(bool on, StopReason why) {
    if (on == auto_ || (on && !story())) return;
    auto_ = on;
    if (on) {
        w_.trace("auto start");
        w_.dispatch([] {});
    } else {
        w_.enableTimer(autoTimer_, false);
        w_.trace(std::string("auto stop ") + reasonName(why));
    }
}

bool Reader::stopModes() {
    const bool running = skip_ || auto_;
    stopSkip(StopReason::Input);
    setAuto(false, StopReason::Input);
    return running;
}

void Reader::setHidden(bool on) {
    if (on && !story()) return;
    hidden_ = on;
}

void Reader::openBacklog() {
    if (!story()) return;
    if (backlog_.isOpen())
        backlog_.back();
    else
        backlog_.open(choiceShown());
    backlogMoved();
}

void Reader::forwardBacklog() {
    backlog_.forward();
    backlogMoved();
}

void Reader::closeBacklog() {
    backlog_.close();
    backlogMoved();
}

void Reader::backlogMoved() {
    if (backlog_.isOpen()) {
        speak(PlainText(backlogText()));
        feed("backlog", PlainText(backlogText()), backlog_.shown().offset);
    } else {
        stopSpeaking();
    }
}

void Reader::replayVoice() {
    const std::string& voice = backlog_.shown().voice;
    if (voice.empty()) return;
    w_.trace("backlog voice " + displayPath(voice));
    const auto file = w_.folder.find(voice);
    if (file.empty()) return;
    waveUse_ = WaveUse::Voice;
    waveLoops_ = false;
    applyGains();
    w_.media.wave().play(file, false);
}

void Reader::moveFocus(int delta) {
    if (focus_ < 0)
        focus_ = 0;
    else
        focus_ = std::clamp(focus_ + delta, 0, 1);
}

Fit Reader::fit() const {
    return resolvedFit(settings_.fullscreenFit, host_.screenWidth(), host_.screenHeight());
}

void Reader::toggleFullscreen() {
    settings_.fullscreen = !settings_.fullscreen;
    host_.applyFullscreen(settings_.fullscreen);
    settingsUpdated(true);
}

void Reader::applyGains() {
    const float on = settings_.mute ? 0.0f : 1.0f;
    Gains g;
    g.music = on * settings_.musicVolume / 100.0f;
    g.video = g.music;
    const int wave = waveUse_ == WaveUse::Voice ? settings_.voiceVolume : settings_.effectsVolume;
    // Skipping silences the wave channel; its sounds still start and stop as the game says.
    g.wave = skip_ ? 0.0f : on * wave / 100.0f;
    if (!(g == w_.media.gains())) w_.media.setGains(g);
}

void Reader::settingsUpdated(bool keep) {
    applyGains();
    if (keep) host_.settingsChanged(settings_);
}

void Reader::changeSettings(const Settings& s) {
    const bool fullscreenChanged = s.fullscreen != settings_.fullscreen;
    const bool readAloudOn = s.readAloud && !settings_.readAloud;
    if (!s.readAloud) stopSpeaking();
    settings_ = s;
    if (fullscreenChanged) host_.applyFullscreen(settings_.fullscreen);
    if (readAloudOn) host_.speechWanted();
    settingsUpdated(true);
    if (readAloudOn && !speech().available()) speechUnavailable();
}

bool Reader::setOption(const std::string& name, const std::string& value) {
    if (name == "language") return setLanguage(value == "original" ? "" : value);
    Settings s = settings_;
    if (!setSetting(s, name, value)) return false;
    const bool fullscreenChanged = s.fullscreen != settings_.fullscreen;
    settings_ = s;
    if (fullscreenChanged) host_.applyFullscreen(settings_.fullscreen);
    settingsUpdated(false);
    return true;
}

void Reader::armRecordTimer() {
    if (!recordTimer_.enabled) w_.enableTimer(recordTimer_, true);
}

void Reader::flush() {
    if (!record_.dirty() || record_.save() || recordWarned_) return;
    // Once a run: the record is kept in memory and tried again at each write.
    recordWarned_ = true;
    w_.host.warn("cannot write the read record " + record_.file().string());
}

// ---- input ----

void Reader::key(const std::string& name) {
    padInput_ = padKeys_;
    const auto k = parseKeyName(name);
    if (!k) return;
    // A key that joins a held Ctrl makes a chord of it (Ctrl+, Ctrl+C), not a skip.
    if (k->ctrl && k->key != "Control") {
        w_.enableTimer(holdTimer_, false);
        if (skipHeld_) stopSkip(StopReason::Input);
    }
    // The version dialog is a window of its own and takes the keys while it is open.
    if (w_.frmAbout.loaded) {
        if (w_.onKey) w_.dispatch([&] { w_.onKey(name); });
        return;
    }
    if (busy()) return;
    const std::string& key = k->key;
    const bool plain = k->plain();
    if (hidden_) {
        hidden_ = false;
        return;
    }
    if (plain && key == "V") {
        toggleReadAloud();
        return;
    }
    if ((k->shift || k->ctrl) && !k->alt && !(k->shift && k->ctrl) && key == "C") {
        copyText();
        return;
    }
    if (plain && key == "T") {
        if (settings_.originalToggles && translation_) showOriginal_ = !showOriginal_;
        return;
    }
    if (plain && key == "F12") {
        screenshot();
        return;
    }
    if (plain && (key == "Backspace" || key == "F5" || key == "F9" || key == "F2")) {
        if (backlog_.isOpen()) closeBacklog();
        if (key == "Backspace")
            back();
        else if (key == "F5")
            quickSave();
        else if (key == "F9")
            loadSave("quick");
        else {
            stopModes();
            w_.trace("saves");
            host_.showSaves();
        }
        return;
    }
    if (plain && key == "C" && titleShown()) {
        continueStory();
        return;
    }
    if (k->ctrl && !k->alt && !k->shift && key == "Comma") {
        stopModes();
        w_.trace("settings");
        host_.showSettings();
        return;
    }
    if (plain && key == "Menu") {
        stopModes();
        w_.trace("comfort menu");
        host_.showComfortMenu();
        return;
    }
    if (plain && key == "F10") {
        stopModes();
        w_.trace("menu bar");
        host_.showMenuBar();
        return;
    }
    const bool toggleSkipKey = plain && key == "Tab";
    const bool toggleAutoKey = plain && key == "A";
    if (key == "Control") return;
    if ((skip_ && !toggleSkipKey) || (auto_ && !toggleAutoKey)) {
        if (!toggleSkipKey) stopSkip(StopReason::Input);
        if (!toggleAutoKey) setAuto(false, StopReason::Input);
        // A key that would read on, or Escape, only ends the mode; other keys, a pick at a
        // choice among them, go on to do their own work.
        const bool readOnKey = key == "Return" || key == "Enter" || key == "Space";
        if (plain && ((readOnKey && !choiceShown()) || key == "Escape")) return;
    }
    const bool fullscreenKey = (plain && key == "F11") || (k->alt && !k->ctrl && !k->shift &&
                                                           (key == "Return" || key == "Enter"));
    if (fullscreenKey) {
        toggleFullscreen();
        return;
    }
    if (backlog_.isOpen()) {
        if (!plain) return;
        if (key == "PageUp" || key == "Up")
            openBacklog();
        else if (key == "PageDown" || key == "Down")
            forwardBacklog();
        else if (key == "Escape")
            closeBacklog();
        else if (key == "Return" || key == "Enter")
            backTo(backlog_.shown().number);
        return;
    }
    if (!plain) return;
    if (screenKey(key)) return;
    if (key == "Return" || key == "Enter" || key == "Space") {
        if (choiceShown() && focus_ >= 0)
            pick(focus_);
        else
            readOn();
    } else if (key == "Up" || key == "Down") {
        if (choiceShown())
            moveFocus(key == "Up" ? -1 : 1);
        else if (key == "Up")
            openBacklog();
    } else if (key == "1" || key == "2") {
        pick(key == "1" ? 0 : 1);
    } else if (key == "PageUp") {
        openBacklog();
    } else if (key == "Escape") {
        w_.trace("comfort menu");
        host_.showComfortMenu();
    } else if (key == "Tab") {
        if (skip_)
            stopSkip(StopReason::Input);
        else
            startSkip(false);
    } else if (key == "A") {
        setAuto(!auto_);
    } else if (key == "H") {
        setHidden(true);
    }
}

void Reader::keyDown(const std::string& name) {
    if (name == "T") {
        if (!settings_.originalToggles && translation_) showOriginal_ = true;
        return;
    }
    if (busy() || hidden_ || backlog_.isOpen()) return;
    if ((name == "Control" || name == "Ctrl") && !skip_ && story()) {
        setAuto(false, StopReason::Input);
        w_.enableTimer(holdTimer_, true);
    }
}

void Reader::keyUp(const std::string& name) {
    if (name == "T" && !settings_.originalToggles) showOriginal_ = false;
    if (name != "Control" && name != "Ctrl") return;
    w_.enableTimer(holdTimer_, false);
    if (skip_ && skipHeld_) stopSkip(StopReason::Input);
}

void Reader::keysLost() {
    w_.enableTimer(holdTimer_, false);
    stopSkip(StopReason::Input);
}

void Reader::wheel(int notches) {
    if (notches == 0 || busy()) return;
    if (hidden_) {
        hidden_ = false;
        return;
    }
    stopModes();
    if (notches > 0) {
        for (int i = 0; i < notches; ++i)
            openBacklog();
    } else {
        for (int i = 0; i < -notches && backlog_.isOpen(); ++i)
            forwardBacklog();
    }
}

void Reader::click(int x, int y) {
    if (w_.ended()) return;
    if (hidden_) {
        hidden_ = false;
        return;
    }
    if (backlog_.isOpen()) {
        if (backMark_.contains(x, y))
            backTo(backlog_.shown().number);
        else
            replayVoice();
        return;
    }
    // A click that ends a mode does not also read on.
    if (stopModes() && arrowReady()) return;
    if (settings_.clickAdvances && arrowReady()) {
        const Control* c = w_.hitTest(x, y);
        const bool onPage = c == &w_.Picture1 || c == &w_.Shape1 || c == &w_.Label1 ||
                            w_.Picture1.contains(x, y) || w_.Label1.contains(x, y);
        if (c && onPage && c != &w_.imgAhead) {
            readOn();
            return;
        }
    }
    w_.click(x, y);
}

void Reader::rightClick(int, int) {
    if (busy()) return;
    if (hidden_) {
        hidden_ = false;
        return;
    }
    if (backlog_.isOpen()) {
        closeBacklog();
        return;
    }
    if (stopModes()) return;
    w_.trace("comfort menu");
    host_.showComfortMenu();
}

void Reader::middleClick(int, int) {
    if (busy()) return;
    if (hidden_) {
        hidden_ = false;
        return;
    }
    stopModes();
    if (!backlog_.isOpen()) setHidden(true);
}

// ---- the menu ----

std::vector<MenuEntry> Reader::menu() const {
    const bool inStory = story();
    const Fit fitSet = settings_.fullscreenFit;
    const auto item = [](const char* id, const char* caption, const char* key, bool checkable,
                         bool checked, bool enabled) {
        return MenuEntry{id, caption, key, checkable, checked, enabled, {}, nullptr};
    };
    std::vector<MenuEntry> entries = {
        item("backlog", "Backlog", "PgUp", true, backlog_.isOpen(), inStory && backlog_.size() > 1),
        item("skip", "Skip", "Tab", true, skip_, inStory),
        item("skip-unread", "Skip unread text", "", true, settings_.skipUnread, true),
        item("auto", "Auto", "A", true, auto_, inStory),
        item("hide", "Hide text", "H", true, hidden_, inStory),
        item("fullscreen", "Fullscreen", "F11", true, settings_.fullscreen, true),
        // The setting as it is, auto included: what auto picks shows in fullscreen.
        item("fit-auto", "Fit: as the screen suits", "", true, fitSet == Fit::Auto, true),
        item("fit-whole", "Fit: whole scale", "", true, fitSet == Fit::Whole, true),
        item("fit-smooth", "Fit: fill smoothly", "", true, fitSet == Fit::Smooth, true),
        item("fit-sharp", "Fit: sharp fill", "", true, fitSet == Fit::Sharp, true),
        item("volume", "Volume…", "", false, false, true),
        item("settings", "Settings…", "Ctrl+,", false, false, true),
        item("click-advance", "Click to read on", "", true, settings_.clickAdvances, true),
        item("read-aloud", "Read aloud", "V", true, settings_.readAloud, true),
        item("copy", "Copy text", "Shift+C", false, false, !shownText().empty()),
        item("back", "Back a page", "Backspace", false, false, inStory && backCount() > 0),
        item("quick-save", "Quick save", "F5", false, false, canQuickSave()),
        item("quick-load", "Quick load", "F9", false, false, saveFolder().exists("quick")),
        item("continue", "Continue", titleShown() ? "C" : "", false, false,
             !saveFolder().newestAuto().empty()),
        item("saves", "Saves…", "F2", false, false, true),
    };
    // A replay can be left before its end, where the end would go.
    if (inStory && w_.st.SceneMode == True)
        entries.push_back(item("leave-replay", "Leave the replay", "", false, false, true));
    if (packs_.empty()) return entries;
    // The languages go in a submenu of their own, each under its own name.
    entries.push_back({"language:", "Language", "", true, language().empty(), true,
                       "原文 / Original", "Language"});
    for (const translation::PackPlace& p : packs_) {
        const QLocale locale(QString::fromStdString(p.language));
        const std::string name = locale.language() == QLocale::C
                                     ? p.language
                                     : QLocale::languageToString(locale.language()).toStdString() +
                                           " (" + p.language + ")";
        entries.push_back({"language:" + p.language, "Language", "", true, language() == p.language,
                           true, name, "Language"});
    }
    return entries;
}

std::vector<MenuEntry> Reader::shownMenu() const {
    std::vector<MenuEntry> entries = menu();
    if (!padInput_) return entries;
    // After pad input, the pad's buttons where it has one for the entry. The entries hold the
    // labels by pointer: each is kept once, for the run.
    static std::set<std::string> labels;
    for (MenuEntry& e : entries) {
        const int action = padActionIndex(e.id);
        if (action < 0 || settings_.pad[std::size_t(action)].empty()) continue;
        e.key = labels
                    .insert(padButtonLabel(settings_.pad[std::size_t(action)], padStyle_,
                                           padActions()[std::size_t(action)].held))
                    .first->c_str();
    }
    return entries;
}

void Reader::choose(const std::string& id) {
    if (w_.ended()) return;
    if (id == "backlog") {
        if (backlog_.isOpen())
            closeBacklog();
        else
            openBacklog();
    } else if (id == "back") {
        back();
    } else if (id == "quick-save") {
        quickSave();
    } else if (id == "quick-load") {
        loadSave("quick");
    } else if (id == "continue") {
        continueStory();
    } else if (id == "saves") {
        w_.trace("saves");
        host_.showSaves();
    } else if (id == "leave-replay") {
        if (busy() || !story() || w_.st.SceneMode != True) return;
        stopModes();
        // A transition under way would go on drawing over the list.
        finishTransitions();
        w_.trace("leave replay");
        w_.dispatch([this] { LeaveReplay(w_); });
    } else if (id == "skip") {
        if (skip_)
            stopSkip(StopReason::Input);
        else
            startSkip(false);
    } else if (id == "skip-unread") {
        settings_.skipUnread = !settings_.skipUnread;
        settingsUpdated(true);
    } else if (id == "auto") {
        setAuto(!auto_);
    } else if (id == "hide") {
        setHidden(!hidden_);
    } else if (id == "fullscreen") {
        toggleFullscreen();
    } else if (id == "volume") {
        host_.showVolume();
    } else if (id == "settings") {
        host_.showSettings();
    } else if (id == "fit-auto" || id == "fit-whole" || id == "fit-smooth" || id == "fit-sharp") {
        Settings s = settings_;
        s.fullscreenFit = id == "fit-auto"     ? Fit::Auto
                          : id == "fit-whole"  ? Fit::Whole
                          : id == "fit-smooth" ? Fit::Smooth
                                               : Fit::Sharp;
        changeSettings(s);
    } else if (id == "read-aloud") {
        toggleReadAloud();
    } else if (id == "copy") {
        copyText();
    } else if (id.rfind("language:", 0) == 0) {
        setLanguage(id.substr(9), true);
    } else if (id == "click-advance") {
        settings_.clickAdvances = !settings_.clickAdvances;
        settingsUpdated(true);
    }
}

// ---- painting ----

std::vector<Control*> Reader::painted() {
    std::vector<Control*> out;
    drawnPictures_.clear();
    const bool backlogOpen = backlog_.isOpen();
    int top = 0;
    for (Control* c : w_.controls()) {
        top = std::max(top, c->zOrder);
        const bool textWindow = c == &w_.Label1 || c == &w_.imgAhead || c == &w_.imgSel[0] ||
                                c == &w_.imgSel[1] || c == &w_.lblSel[0] || c == &w_.lblSel[1];
        if (textWindow && (hidden_ || backlogOpen)) continue;
        pushTranslated(out, c);
    }
    if (hidden_) return out;
    if (backlogOpen) {
        backlogText_.caption = backlog_.shown().text;
        backlogText_.visible = true;
        backlogText_.zOrder = top + 1;
        const bool translatedPage = &backlogText() != &backlog_.shown().text;
        if (translatedPage) drawnBacklog_ = translation_->drawn(backlogText_, backlogText());
        backlogMark_.caption =
            std::to_string(backlog_.position()) + "/" + std::to_string(backlog_.size());
        backlogMark_.zOrder = top + 2;
        out.push_back(translatedPage ? &drawnBacklog_ : &backlogText_);
        out.push_back(&backlogMark_);
        backMark_.zOrder = top + 2;
        out.push_back(&backMark_);
    } else if (focus_ >= 0 && choiceShown()) {
        focusFrame_.parent = nullptr;
        const Control& c = w_.lblSel[focus_];
        frameAround(focusFrame_, c.absLeft(), c.absTop(), c.width, c.height);
        focusFrame_.zOrder = top + 1;
        out.push_back(&focusFrame_);
    } else if (!screenFocus_.empty()) {
        for (const FocusTarget& t : FocusTargets(w_))
            if (t.name == screenFocus_) {
                // A cell fills the picture to its edges: its frame goes inside it.
                focusFrame_.parent = nullptr;
                if (t.cell)
                    frameAround(focusFrame_, t.left + kFocusWidth, t.top + kFocusWidth,
                                t.width - 2 * kFocusWidth, t.height - 2 * kFocusWidth);
                else
                    frameAround(focusFrame_, t.left, t.top, t.width, t.height);
                // Over the picture area, the frame is one of its children, or it would be
                // drawn beneath it.
                const Control& picture = w_.Picture1;
                if (picture.visible && picture.contains(t.centreX(), t.centreY())) {
                    focusFrame_.parent = &w_.Picture1;
                    focusFrame_.left -= picture.innerLeft();
                    focusFrame_.top -= picture.innerTop();
                }
                focusFrame_.zOrder = top + 1;
                out.push_back(&focusFrame_);
            }
    }
    if ((skip_ || auto_) && story() && !backlogOpen) {
        modeMark_.caption = skip_ ? Translated("SKIP") : Translated("AUTO");
        modeMark_.zOrder = top + 3;
        out.push_back(&modeMark_);
    }
    return out;
}

} // namespace teien::comforts
