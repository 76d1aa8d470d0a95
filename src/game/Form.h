// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// frmMain: the one window with its controls, menus, timers and game state, and the platform
// services its handlers call. Handlers live in their subsystem's folder as free functions on
// Form&; this class only owns the state and routes events to them.
#include "game/AboutForm.h"
#include "game/GameError.h"
#include "game/GameObserver.h"
#include "game/GameState.h"
#include "platform/Control.h"
#include "platform/GameFolder.h"
#include "platform/GamePath.h"
#include "platform/MediaDevices.h"
#include "platform/MultimediaControl.h"
#include "platform/PictureReader.h"
#include "platform/TextFile.h"

#include <array>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace teien {

class ScenarioSource;

// What the window needs of the world outside it.
class Host {
  public:
    virtual ~Host() = default;
    virtual void messageBox(const std::string& title, const std::string& text) = 0; // modal
    virtual void beep() = 0;
    virtual std::int64_t now() const = 0; // milliseconds since start
    virtual void trace(const std::string& line) = 0;
    virtual void warn(const std::string& message) = 0;
};

// What sounds now, by the names the game gave (CP932 game paths): what going back compares
// with, so a song that goes on is left playing.
struct Playing {
    std::string music;        // the song open as "MIDI1", or ""
    bool musicLoops = false;  // started to loop: its end plays it again
    std::string loopingSound; // the wave channel's looping sound, or ""
};

class Form {
  public:
    Form(GameFolder& folder, Host& host, MediaEngine& media);
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    GameState st;

    // Controls, as laid out at design time.
    Control Picture1, Label1, txtTell, imgAhead, Label2;
    std::array<Control, 2> imgSel, lblSel;
    Control CGBack, SystemBack, MusicBack, CGGo, MusicPlay, MusicGo, MusicStop, MMControl1Box;
    std::array<Control, 17> CGPic;
    std::array<Control, 2> Master;
    Control NewGameImage, LoadGameImage, CGImage, SceneImage, MusicImage, AnimeImage, EndImage;
    Control Shape1;
    Timer Timer1, Timer2, Timer3;

    // Menus.
    MenuItem SystemMenu, NewGame, SaveMenu, LoadMenu, EndMenu;
    std::array<MenuItem, 6> saveItems, loadItems;
    MenuItem config, SE, SEOn, SEOff, VoiceSys, VoiceOn, VoiceOff, BgmSys, BgmOn, BgmOff;
    MenuItem VerData;

    // The version dialog, the one other window.
    AboutForm frmAbout;

    // The open scenario file ("datafile"), if any.
    std::optional<LineReader> scenario;
    // What it was read from, so a jump can use its index.
    std::weak_ptr<const ScenarioSource> scenarioSource;

    // Every control in design order; the top-level menus in menu-bar order.
    const std::vector<Control*>& controls() const { return controls_; }
    const std::vector<MenuItem*>& menuBar() const { return menuBar_; }
    std::vector<MenuItem*> allMenuItems() const;
    Control* control(const std::string& name) const;
    MenuItem* menuItem(const std::string& path) const; // captions joined with "/"
    std::array<Timer*, 3> gameTimers() { return {&Timer1, &Timer2, &Timer3}; }
    // The game's timers and those the player's comforts run beside them.
    std::vector<Timer*> timers();
    std::vector<Timer*> comfortTimers;

    // Events from the front end or a script. Each runs its handler to the end, or until the
    // program ends.
    void start(); // Form_Load
    void click(int x, int y);
    void move(int x, int y);
    void chooseMenu(MenuItem& item);
    void closeBox();
    void tick(Timer& timer);
    // Whether a tick of this timer would change nothing now (Timer1 with no transition under
    // way, Timer2 after the opening): a real-time run need not wake up for it.
    bool tickIsIdle(const Timer& timer) const;
    bool ended() const { return ended_; }
    // The control a click at x, y reaches: the topmost visible, enabled one, or null.
    Control* hitTest(int x, int y) const;
    // Runs fn as a window event: an error it does not handle ends the program with a message.
    void dispatch(const std::function<void()>& fn);

    // Handler tables, filled by the subsystems (session/Wiring.cpp).
    std::map<const Control*, std::function<void()>> onClick;
    std::map<const Control*, std::function<void(int x, int y)>> onMove; // x, y inside the control
    std::map<const MenuItem*, std::function<void()>> onMenu;
    std::map<const Timer*, std::function<void()>> onTimer;
    std::function<void()> onClose;
    // The story's end: back to the title screen.
    std::function<void()> onStoryEnd;
    // A key pressed while the window or one of its dialogs is active ("Enter", "Escape", ...).
    std::function<void(const std::string& key)> onKey;

    // The parts beside the game that watch it (game/GameObserver.h); told in the order added.
    void addObserver(GameObserver* observer);
    void removeObserver(GameObserver* observer);
    // Where a game picture may come from instead (a translation); null: the game's own.
    void setPictureSource(const PictureSource* source) { pictureSource_ = source; }
    // What the game tells its observers.
    void notifyTextLine(std::size_t offset, const std::string& utf8);
    void notifyCommand(char letter, const std::string& arg);
    void notifyScenarioOpened();
    // The controls whose design picture was drawn from a game picture, by name: that game path.
    std::map<std::string, std::string> designDrawnFrom;

    // Platform services, traced.
    GameFolder& folder;
    Host& host;
    MediaEngine& media;
    MultimediaControl MMControl1;
    Playing playing;
    // The program's folder as paths are built from it.
    std::string appPath() const { return GameFolder::kRoot; }
    void sndPlaySound(const std::string* gamePath, int flags); // null: stop
    std::string mciSendString(const std::string& command);
    // Loads a picture file into a control (a picture box also takes the picture's size).
    void loadPicture(Control& c, const std::string& gamePath);
    void setPicture(Control& c, const QImage& image, const std::string& source);
    // For the screens' own pictures: a missing one leaves the control as it was, with a
    // warning, and the game goes on.
    bool loadPictureOrKeep(Control& c, const std::string& gamePath);
    // Reads and decodes a picture the game is about to load on a thread of its own, while the
    // window is being built; loadPicture takes it from there.
    void prefetchPicture(const std::string& gamePath);
    void messageBox(const std::string& title, const std::string& text);
    void beep();
    void trace(const std::string& line) { host.trace(line); }
    void enableTimer(Timer& t, bool on);
    // The file behind a game path that must exist; throws GameError naming it.
    std::filesystem::path existingFile(const std::string& gamePath) const;
    // Reads a whole game file; throws GameError naming it.
    std::string readGameFile(const std::string& gamePath) const;
    // Rewrites a record file whole and safely; throws GameError naming it.
    void writeRecord(const std::string& gamePath, const std::string& bytes);
    // Ends the program at once.
    [[noreturn]] void endProgram();

  private:
    void layOut();
    void buildMenus();
    std::vector<Control*> controls_;
    std::vector<MenuItem*> menuBar_;
    PictureReader pictures_;
    bool ended_ = false;
    int dispatchDepth_ = 0;
    std::vector<GameObserver*> observers_;
    const PictureSource* pictureSource_ = nullptr;
    // Tells each observer, from a copy: one may add or remove another as it is told.
    template <class F> void notify(F&& tell) {
        const std::vector<GameObserver*> now = observers_;
        for (GameObserver* o : now)
            tell(*o);
    }
};

} // namespace teien
