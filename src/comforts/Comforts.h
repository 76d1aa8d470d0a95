// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reading comforts around the game: keys, clicks and the wheel, the backlog, skipping
// text already read, auto mode, hiding the text window, fullscreen and volume. They act on the
// game only as a player could (a click on the arrow or on a choice) and keep their own state.
// The reader only joins the parts that do each of these (comforts/reader/, their shared
// Context) to the window and the front end.
#include "comforts/Backlog.h"
#include "comforts/PadActions.h"
#include "comforts/ReadRecord.h"
#include "comforts/Readout.h"
#include "comforts/SaveFiles.h"
#include "comforts/ScreenFocus.h"
#include "comforts/Settings.h"
#include "comforts/Speech.h"
#include "comforts/TextFeed.h"
#include "learner/Cards.h"
#include "learner/Lookup.h"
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
class Form;
}

namespace teien::comforts {

struct Context;
class Actions;

// What the comforts ask of the front end.
class ComfortsHost {
  public:
    virtual ~ComfortsHost() = default;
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
    // A card was kept in its file: the host hands it on to a flash-card program, if one answers.
    virtual void cardKept(const learner::Note& /*note*/) {}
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

// What the look-up's panel shows.
struct LookupShown {
    std::string word;     // as on the page
    std::string lemma;    // its dictionary form
    std::string reading;  // hiragana
    std::string sentence; // the line of the text holding it
    std::vector<std::string> senses;
    int sense = 0; // the sense stepped to
};

class Comforts {
  public:
    // readFolder: where the read records are kept ($XDG_DATA_HOME/teien/read).
    Comforts(Form& w, Settings settings, ComfortsHost& host, std::filesystem::path readFolder);
    ~Comforts();
    Comforts(const Comforts&) = delete;
    Comforts& operator=(const Comforts&) = delete;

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
    void setPadStyle(PadStyle style);
    // A handheld is played with its pad: its button names are shown before any is pressed.
    void expectPad();
    PadStyle padStyle() const;
    void wheel(int notches); // positive away from the user
    void click(int x, int y);
    void rightClick(int x, int y);
    void middleClick(int x, int y);
    // The pointer came to rest at a point of the client area.
    void rest(int x, int y);

    // The comfort menu; shownMenu() names pad buttons instead of keys after pad input.
    std::vector<MenuEntry> menu() const;
    std::vector<MenuEntry> shownMenu() const;
    void choose(const std::string& id);

    // The engine that reads aloud; null: what would be said goes to the trace only.
    void setSpeech(Speech* speech);
    // Where the live text goes; null: to the trace only, while the setting text-feed is set.
    void setFeed(TextFeed* feed);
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
    void setPacks(std::vector<translation::PackPlace> packs);
    const std::vector<translation::PackPlace>& packs() const;
    // Plays on in a language ("" the original): only what is drawn, said, copied and fed
    // changes. False, and the player told, when its pack cannot be read. keep: the player chose
    // it, the host keeps it for the game.
    bool setLanguage(const std::string& language, bool keep = false);
    const std::string& language() const;
    // While a language is chosen: what the text window draws (its lines joined by "\n"), and
    // each choice caption shown; nothing while the original is drawn there.
    std::optional<std::string> viewText() const;
    std::vector<std::pair<int, std::string>> viewCaptions() const;

    // The look-up: where its dictionaries are (the system's when not told), what its panel
    // shows, and the readings over each line of the text window while they are on.
    void setLookupPlaces(learner::LookupPlaces places);
    std::optional<LookupShown> lookupShown() const;
    std::vector<std::string> lineReadings() const;

    const Settings& settings() const;
    // Applies at once (volumes, fullscreen) and tells the host to keep it.
    void changeSettings(const Settings& s);
    // A scripted run's "option NAME VALUE": applied, never kept.
    bool setOption(const std::string& name, const std::string& value);

    SkipMode skipMode() const;
    bool autoMode() const;
    bool hidden() const;
    const Backlog& backlog() const;
    int focus() const; // the choice caption focused; -1: none
    // The control focused on a screen outside the story ("NewGameImage"), or "".
    const std::string& screenFocus() const;
    // The fullscreen fit on this screen, Auto resolved.
    Fit fit() const;
    bool fullscreen() const;
    bool readAloud() const;

    // The controls as they are painted: the window's, with the comforts' own drawn over them.
    std::vector<Control*> painted();
    // Writes the read record now if anything is new.
    void flush();
    // Every action, its keys and its menu entry (comforts/reader/Actions.h).
    const Actions& actions() const;

  private:
    std::unique_ptr<Context> c_;
};

} // namespace teien::comforts
