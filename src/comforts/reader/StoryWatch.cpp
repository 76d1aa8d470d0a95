// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "comforts/reader/StoryWatch.h"

#include "comforts/Snapshot.h"
#include "comforts/reader/Context.h"
#include "game/Form.h"
#include "library/RecordFolder.h"

namespace teien::comforts {

namespace {
constexpr int kRecordDelayMs = 2000;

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
} // namespace

StoryWatch::StoryWatch(Context& c) : c_(c) {
    recordTimer_ = {"ReadRecord", kRecordDelayMs, false, 0};
}

// ---- acting as the player ----

void StoryWatch::readOn() {
    if (!c_.arrowReady()) return;
    c_.outputs.stopSpeaking();
    int x = 0, y = 0;
    centreOf(c_.w.imgAhead, x, y);
    c_.w.click(x, y);
}

bool StoryWatch::readOnShowsMore() {
    const std::uint64_t before = pageSerial_;
    readOn();
    // A story that ends without going back to the title leaves the arrow up for ever.
    return pageSerial_ != before || !c_.w.scenario || !c_.w.scenario->atEnd();
}

void StoryWatch::pick(int index) {
    if (!c_.choiceShown()) return;
    int x = 0, y = 0;
    centreOf(c_.w.lblSel[index], x, y);
    c_.w.click(x, y);
}

void StoryWatch::finishTransitions() {
    Form& w = c_.w;
    // Each step runs as the timer would run it, so the records a transition writes are written.
    for (int guard = 0; guard < 100000 && w.Timer1.enabled && w.st.EffectKind != 0 && !w.ended();
         ++guard)
        w.tick(w.Timer1);
}

// ---- watching the game ----

void StoryWatch::textLine(std::size_t offset, const std::string& utf8) {
    if (lines_.count() > 0) {
        const std::size_t line = lines_.lineAt(offset);
        if (!record_.isRead(line)) {
            unreadPending_ = true;
            record_.markRead(line);
            armRecordTimer();
        }
    }
    // The window's text starts afresh exactly when the page buffer is empty.
    if (c_.w.txtTell.caption.empty()) {
        c_.backlog.log().startPage(pendingVoice_, offset);
        pageOffset_ = offset;
        pendingVoice_.clear();
        ++pageSerial_;
        c_.outputs.stopSpeaking();
    }
    c_.backlog.log().appendText(utf8);
}

void StoryWatch::command(char letter, const std::string& arg) {
    const WaveUse use = letter == 'v' ? WaveUse::Voice : WaveUse::Effects;
    if (use != waveUse_) {
        waveUse_ = use;
        applyGains();
    }
    if (letter == 'v' && c_.w.st.VoiceFlag == 1) pendingVoice_ = c_.w.appPath() + "\\" + arg;
    if (letter == 'n' || letter == 'v' || letter == 'r') waveLoops_ = letter == 'r';
    // The choice's block starts on the line after its command.
    if (letter == 's' && c_.w.scenario) choiceOffset_ = c_.w.scenario->position();
    // A transition leaves its end picture in Picture1, not the file Picture1 names.
    if (letter == 'a' || letter == 'b' || letter == 'd') transitionShown_ = true;
    if (letter == 'c') transitionShown_ = false;
    if (letter == 'E') c_.going.storyEnded();
}

void StoryWatch::scenarioOpened() {
    auto bytes = c_.w.scenario->sharedBytes();
    if (bytes != scenarioBytes_) {
        flush();
        scenarioBytes_ = bytes;
        lines_ = ScenarioLines(*bytes);
        record_ = ReadRecord::open(c_.readFolder, *bytes,
                                   [this](const std::string& m) { c_.w.host.warn(m); });
        scenarioKey_ = library::scenarioKey(*bytes);
    }
    // A new game, a load or a replay: a story of its own.
    c_.going.leaveStory();
    c_.going.storyBegun();
    transitionShown_ = false;
    c_.backlog.log().clear();
    pendingVoice_.clear();
    unreadPending_ = false;
    c_.overlay.setFocus(-1);
    c_.screens.clearFocus();
}

void StoryWatch::messageBox() {
    c_.modes.stopSkip(StopReason::Box);
    c_.modes.setAuto(false, StopReason::Box);
}

void StoryWatch::beforeEnd() {
    if (inStory_ || c_.inStory()) c_.going.autoSave(c_.going.atRest());
}

void StoryWatch::afterEvent() {
    Form& w = c_.w;
    if (inAfterEvent_ || w.ended()) return;
    inAfterEvent_ = true;
    const bool inStory = c_.inStory();
    if (!inStory) {
        c_.modes.stopSkip(StopReason::End);
        c_.modes.setAuto(false, StopReason::End);
        c_.overlay.setHidden(false);
        if (inStory_) {
            flush();
            c_.going.leaveStory();
        }
        if (w.st.TitleMode == True) c_.backlog.log().clear();
    }
    inStory_ = inStory;
    if (!c_.choiceShown()) c_.overlay.setFocus(-1);
    c_.screens.screenChanged();
    if (inStory) {
        // Reading that reaches a choice stops there; a mode turned on at a choice already shown
        // is not stopped by it.
        const bool choice = c_.choiceShown();
        const bool choiceAppeared = choice && !choiceSeen_;
        if (choiceAppeared) {
            c_.modes.stopSkip(StopReason::Choice);
            c_.modes.setAuto(false, StopReason::Choice);
            unreadPending_ = false;
        }
        choiceSeen_ = choice;
        c_.outputs.speakWhatChanged(choiceAppeared);
        if (c_.modes.skipping()) finishTransitions();
        c_.going.noteRest();
        // A choice gone back to was saved when it first came up.
        if (!c_.going.takeRestored() && choiceAppeared) c_.going.autoSave(true);
        if (c_.arrowReady()) {
            if (!pendingVoice_.empty()) {
                c_.backlog.log().setVoice(pendingVoice_);
                pendingVoice_.clear();
            }
            if (c_.modes.skipping()) {
                if (unreadPending_ && !c_.settings.skipUnread) {
                    c_.modes.stopSkip(StopReason::Unread);
                    // The page skipping stopped at is shown now.
                    c_.outputs.speakWhatChanged(false);
                } else
                    c_.modes.armSkip();
            }
            unreadPending_ = false;
            // A looping sound never falls silent: auto mode waits only for one that ends.
            const bool soundEnding = w.media.wave().playing() && !waveLoops_;
            if (c_.modes.autoWaiting() && !soundEnding && !c_.outputs.speech().speaking())
                c_.modes.armAuto(c_.settings.autoWaitMs +
                                 c_.settings.autoPerCharMs * characters(w.Label1.caption));
        }
    }
    inAfterEvent_ = false;
}

void StoryWatch::adopt(const Snapshot& s) {
    pageOffset_ = s.pageOffset;
    choiceOffset_ = s.choiceOffset;
    transitionShown_ = s.shown != s.picture;
    waveLoops_ = !s.loopingSound.empty();
    pendingVoice_.clear();
    unreadPending_ = false;
    choiceSeen_ = false;
    // Shown afresh: said, fed and copied as a page is.
    ++pageSerial_;
}

// ---- the read record and the volumes ----

void StoryWatch::armRecordTimer() {
    if (!recordTimer_.enabled) c_.w.enableTimer(recordTimer_, true);
}

void StoryWatch::flush() {
    if (!record_.dirty() || record_.save() || recordWarned_) return;
    // Once a run: the record is kept in memory and tried again at each write.
    recordWarned_ = true;
    c_.w.host.warn("cannot write the read record " + record_.file().string());
}

void StoryWatch::applyGains() {
    const Settings& s = c_.settings;
    const float on = s.mute ? 0.0f : 1.0f;
    Gains g;
    g.music = on * s.musicVolume / 100.0f;
    g.video = g.music;
    const int wave = waveUse_ == WaveUse::Voice ? s.voiceVolume : s.effectsVolume;
    // Skipping silences the wave channel; its sounds still start and stop as the game says.
    g.wave = c_.modes.skipping() ? 0.0f : on * wave / 100.0f;
    if (!(g == c_.w.media.gains())) c_.w.media.setGains(g);
}

void StoryWatch::replayingVoice() {
    waveUse_ = WaveUse::Voice;
    waveLoops_ = false;
    applyGains();
}

} // namespace teien::comforts
