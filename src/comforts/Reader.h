// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reading comforts around the game: keys, clicks and the wheel, the backlog, skipping
// text already read, auto mode, hiding the text window, fullscreen and volume. They act on the
// game only as a player could (a click on the arrow or on a choice) and keep their own state.
#include "app/GameObserver.h"
#include "comforts/Backlog.h"
#include "comforts/PadActions.h"
#include "comforts/ReadRecord.h"
#include "comforts/Readout.h"
#include "comforts/SaveFiles.h"
#include "comforts/ScreenFocus.h"
#include "comforts/Settings.h"
#include "comforts/Speech.h"
#include "comforts/TextFeed.h"
#include "platform/Control.h"
#include "translation/Packs.h"
#include "translation/Translation.h"

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace teien {
class Window;
}

namespace teien::comforts {

// What the comforts ask of the front end.
class ReaderHost {
  public:
    virtual ~ReaderHost() = default;
    virtual void showComfortMenu() {}
    virtual void showVolume() {}
    virtual void applyFullscreen(bool /*on*/) {}
    // The player changed a setting: keep it (a scripted run keeps nothing).
    virtual void settingsChanged(const Settings&) {}
    virtual void copyText(const std::string& /*utf8*/) {}
    // Reading aloud was asked for: the first time, the front end may start its speech engine
    // (setSpeech) rather than at every start.
    virtual void speechWanted() {}
    // A screenshot was saved at scale 1 in file: the window may add one at its own scale, and
    // tell the player where.
    virtual void screenshotSaved(const std::filesystem::path& /*file*/) {}
    virtual void showSettings() {}
    // The game's menu bar, opened for the arrow keys.
    virtual void showMenuBar() {}
    // Whether the player really quits a story under way; asked only when the setting says so.
    virtual bool askQuit() { return true; }
    // A short message for the player, shown for a moment over the game (UTF-8).
    virtual void notice(const std::string& /*utf8*/) {}
    // The screen's size in pixels, for the fullscreen fit; 0, 0 where there is none.
    virtual int screenWidth() const { return 0; }
    virtual int screenHeight() const { return 0; }
    // The player chose the language to play this game in ("" the original): keep it.
    virtual void languageChosen(const std::string& /*language*/) {}
    // The saves window.
    virtual void showSaves() {}
    // Whether the player really loads a save over the story under way.
    virtual bool askLoad() { return true; }
};

enum class SkipMode { Off, Read, All };
enum class StopReason { Choice, Unread, End, Input, Box };

// A caption of the comforts in the player's language (the "Comforts" translations).
std::string Translated(const char* english);

// A title made fit to name a file: no separators, control or reserved characters, no dots or
// blanks at the ends; "teien" when nothing is left.
std::string SafeFileName(const std::string& utf8);

// One save in the saves window: the player's own or one of the game's six slots.
struct SaveEntry {
    std::string name;     // "quick", "auto1".."auto3", "slot1".."slot6"
    bool present = false; // something is saved there
    bool loadable = false;
    QDateTime date;
    std::string line;              // the first line of the page it resumes at (UTF-8)
    std::string problem;           // why it cannot be loaded (UTF-8), or ""
    std::filesystem::path picture; // the view when saved; empty: none
    int savePoint = 0;             // the game's slots
};

struct MenuEntry {
    std::string id;      // "skip"
    const char* caption; // English; the front end translates it
    const char* key;     // the key shown beside it (a pad button after pad input), or ""
    bool checkable = false, checked = false, enabled = true;
    std::string label;           // shown as it is instead of the caption (a language's name)
    const char* group = nullptr; // English caption of the submenu it goes in, or none
};

class Reader : private GameObserver, private PictureSource {
  public:
    // readFolder: where the read records are kept ($XDG_DATA_HOME/teien/read).
    Reader(Window& w, Settings settings, ReaderHost& host, std::filesystem::path readFolder);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // Input from the front end or a script; each runs to its end.
    void key(const std::string& name);     // "Return", "Alt+Return", "PageUp"
    void keyDown(const std::string& name); // a key held: "Control"
    void keyUp(const std::string& name);
    // The keys went to a dialog, a menu or another window: a skip stops, and a Ctrl held now
    // is no longer held here (its release goes elsewhere).
    void keysLost();
    // A gamepad button ("A", "DpadUp", "RightShoulder"), pressed or let go: what it does is the
    // settings' mapping.
    void pad(const std::string& button, bool down);
    // The kind of the pad pressed last, for the names of its buttons.
    void setPadStyle(PadStyle style) { padStyle_ = style; }
    // A handheld is played with its pad: its button names are shown before any is pressed.
    void expectPad() { padInput_ = true; }
    PadStyle padStyle() const { return padStyle_; }
    void wheel(int notches); // positive away from the user
    void click(int x, int y);
    void rightClick(int x, int y);
    void middleClick(int x, int y);

    // The comfort menu; shownMenu() names pad buttons instead of keys after pad input.
    std::vector<MenuEntry> menu() const;
    std::vector<MenuEntry> shownMenu() const;
    void choose(const std::string& id);

    // The engine that reads aloud; null: what would be said goes to the trace only.
    void setSpeech(Speech* speech);
    // Where the live text goes; null: to the trace only, while the setting text-feed is set.
    void setFeed(TextFeed* feed) { feed_ = feed; }
    void copyText();
    void screenshot();
    // Reading aloud was asked for and no engine or voice answers: the player is told, once.
    void speechUnavailable();
    // Quitting from the close box, "おわり" or "ゲーム終了": false when the player, asked
    // because a story is under way, chose to stay.
    bool mayQuit();
    // What a screen reader is shown.
    Readout readout() const;

    // Back to the page before (the page the story is reading away from, while it is not yet
    // at rest on the next), or to the backlog page numbered page. Reading on from there does
    // what it did the first time; what was seen stays seen.
    void back();
    void backTo(std::size_t page);
    std::size_t backCount() const;
    // The player's own saves: F5 to the quick slot; a load of "quick" or "auto1".."auto3",
    // asking first when a story under way would be lost; the newest automatic save.
    void quickSave();
    void loadSave(const std::string& name);
    void continueStory();
    // The game's own load of slot 1 to 6, asking first as above.
    void loadSlot(int slot);
    bool canQuickSave() const;
    // Every save, the player's own first, then the game's six slots.
    std::vector<SaveEntry> saveList();
    SaveFolder saveFolder() const;
    // The save, or nothing with why set when it cannot be restored whole in this game.
    std::optional<SaveFile> readSave(const std::string& name, std::string& why) const;
    // The scenario's KEY (the saves' folder name); "" when the game has no scenario.
    const std::string& gameKey() const;

    // The translation packs found for the game.
    void setPacks(std::vector<translation::PackPlace> packs) { packs_ = std::move(packs); }
    const std::vector<translation::PackPlace>& packs() const { return packs_; }
    // Plays on in a language ("" the original): only what is drawn, said, copied and fed
    // changes. False, and the player told, when its pack cannot be read. keep: the player chose
    // it, the host keeps it for the game.
    bool setLanguage(const std::string& language, bool keep = false);
    const std::string& language() const;
    // While a language is chosen: what the text window draws (its lines joined by "\n"), and
    // each choice caption shown; nothing while the original is drawn there.
    std::optional<std::string> viewText() const;
    std::vector<std::pair<int, std::string>> viewCaptions() const;

    const Settings& settings() const { return settings_; }
    // Applies at once (volumes, fullscreen) and tells the host to keep it.
    void changeSettings(const Settings& s);
    // A scripted run's "option NAME VALUE": applied, never kept.
    bool setOption(const std::string& name, const std::string& value);

    SkipMode skipMode() const;
    bool autoMode() const { return auto_; }
    bool hidden() const { return hidden_; }
    const Backlog& backlog() const { return backlog_; }
    int focus() const { return focus_; } // the choice caption focused; -1: none
    // The control focused on a screen outside the story ("NewGameImage"), or "".
    const std::string& screenFocus() const { return screenFocus_; }
    // The fullscreen fit on this screen, Auto resolved.
    Fit fit() const;
    bool fullscreen() const { return settings_.fullscreen; }
    bool readAloud() const { return settings_.readAloud && speech().available(); }

    // The controls as they are painted: the window's, with the comforts' own drawn over them.
    std::vector<Control*> painted();
    // Writes the read record now if anything is new.
    void flush();

  private:
    enum class WaveUse { Effects, Voice };
    bool story() const;
    bool arrowReady() const;
    bool choiceShown() const;
    bool busy() const;
    void readOn();
    // Reads on; false when that showed nothing and the story has nothing more.
    bool readOnShowsMore();
    void pick(int index);
    // What the game shows (GameObserver).
    void afterEvent() override;
    void textLine(std::size_t offset, const std::string& utf8) override;
    void command(char letter, const std::string& arg) override;
    void scenarioOpened() override;
    void messageBox() override;
    void beforeEnd() override;
    std::filesystem::path pictureFor(const std::string& gamePath) const override;
    void startSkip(bool held);
    void stopSkip(StopReason why);
    void setAuto(bool on, StopReason why = StopReason::Input);
    // Stops skip and auto because of input; true when one was running.
    bool stopModes();
    void finishTransitions();
    void setHidden(bool on);
    void openBacklog();
    void forwardBacklog();
    void closeBacklog();
    void backlogMoved();
    void replayVoice();
    void moveFocus(int delta);
    // Keys on the screens outside the story; false for a key they do not take.
    bool screenKey(const std::string& key);
    void moveScreenFocus(Direction d);
    void activate(const FocusTarget& t);
    void clickControl(const Control& c);
    void stepViewer(int delta);
    void screenChanged();
    void notice(const std::string& utf8);
    void feed(const char* kind, const std::string& text, std::size_t offset);
    void padButton(const std::string& button, bool down);
    void toggleFullscreen();
    void applyGains();
    void settingsUpdated(bool keep);
    void armRecordTimer();
    Speech& speech() const;
    void speak(const std::string& text);
    void stopSpeaking();
    void speakWhatChanged(bool choiceAppeared);
    void toggleReadAloud();
    std::string shownText() const;
    // The page, a choice caption and the backlog page as drawn: translated where they can be.
    const std::string& pageText() const;
    const std::string& captionText(int index) const;
    const std::string& backlogText() const;
    const std::string* translated(std::size_t offset, const std::string& source) const;
    std::size_t captionOffset(int index) const;
    void reloadPictures();
    void pushTranslated(std::vector<Control*>& out, Control* c);
    // Going back and saves (ReaderBack.cpp).
    bool atRest() const;
    void noteRest();
    Snapshot here() const;
    void restore(const Snapshot& s);
    void adopt(const Snapshot& s);
    bool writeSave(const std::string& name, const Snapshot& s, bool withView, const char* word);
    void autoSave(bool withView);
    void leaveStory();
    bool askLoad();
    bool titleShown() const;

    Window& w_;
    Settings settings_;
    ReaderHost& host_;
    std::filesystem::path readFolder_;

    Backlog backlog_;
    ReadRecord record_;
    ScenarioLines lines_;
    std::shared_ptr<const std::string> scenarioBytes_;

    bool skip_ = false, skipHeld_ = false, auto_ = false, hidden_ = false;
    int focus_ = -1;
    std::string screenFocus_, screenKey_;
    bool padInput_ = false;        // the last input came from a pad
    bool padKeys_ = false;         // the keys come from a pad's button
    bool viewerFromFocus_ = false; // the CG viewer was opened from the focus
    PadStyle padStyle_ = PadStyle::Xbox;
    bool speechNoticed_ = false;
    bool unreadPending_ = false;
    bool inAfterEvent_ = false;
    bool inStory_ = false;
    bool recordWarned_ = false;
    bool choiceSeen_ = false;
    std::string pendingVoice_;
    WaveUse waveUse_ = WaveUse::Effects;
    bool waveLoops_ = false; // the wave channel's sound, if any, was started looping
    Speech* speech_ = nullptr;
    TextFeed* feed_ = nullptr;
    std::string scenarioKey_;
    std::size_t pageOffset_ = 0, choiceOffset_ = 0;
    std::uint64_t pageSerial_ = 0, shownSerial_ = 0;
    bool saying_ = false; // a text handed to speech has not ended or been stopped
    Timer skipTimer_, autoTimer_, recordTimer_, holdTimer_;
    Control backlogText_, backlogMark_, focusFrame_, modeMark_;
    std::vector<translation::PackPlace> packs_;
    std::unique_ptr<translation::Translation> translation_; // null: the original
    bool showOriginal_ = false;                             // T held or toggled on
    Control drawnText_, drawnCaption_[2], drawnBacklog_;
    std::map<qint64, std::string> designArt_; // the player's own pictures, by cache key
    std::deque<Control> drawnPictures_;
    std::deque<Snapshot> ring_;       // the pages one can go back to, oldest first
    std::optional<Snapshot> current_; // the page the story last came to rest on
    bool transitionShown_ = false;    // Picture1 shows a transition's end picture
    bool storyEnded_ = false;         // the story reached its end: nothing to save on leaving
    bool restored_ = false;           // the event put a page back
    std::pair<std::size_t, std::size_t> lastAuto_{SIZE_MAX, SIZE_MAX}; // position, page
    mutable std::string gameKey_;
    std::set<std::string> padHeld_; // the pad's buttons held down
    Control backMark_;
};

} // namespace teien::comforts
