// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real window: paints the control model, routes the pointer and the menu bar to it, and
// drives its timers and devices on real time.
#include "comforts/Comforts.h"
#include "comforts/GameMode.h"
#include "learner/CardSink.h"
#include "session/Session.h"
#include "session/TimerBeat.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMainWindow>
#include <QTimer>
#include <fstream>
#include <map>
#include <memory>
#include <optional>

namespace teien {

class GameView;
class Gamepads;
class ReadingAloud;
class SavesWindow;
class SettingsDialog;
class WebSocketFeed;
class VolumeDialog;

class MainWindow : public QMainWindow, public Host, public comforts::ComfortsHost {
  public:
    // scale: the client area drawn 1 to 4 times larger, or 0 for the largest that fits.
    // gameMode: under Steam's Game Mode the pointer is hidden until it moves and again at pad
    // input, and the pad's button names are shown from the start; in fullscreen with sharp
    // fill where the settings leave the fit to auto, neither kept in the settings.
    MainWindow(const SessionOptions& options, const std::filesystem::path& tracePath, int scale = 1,
               comforts::GameMode gameMode = comforts::GameMode::Off);
    ~MainWindow() override;
    // Runs Form_Load; false when the program ended during it.
    bool start();
    // Shows the window, in fullscreen when the settings say so.
    void showAsSet();
    Session& session() { return *session_; }
    // The last screenshot written at the window's scale (or at 1 when that is its scale).
    const std::filesystem::path& lastScreenshot() const { return lastShot_; }

    void messageBox(const std::string& title, const std::string& text) override;
    void beep() override;
    std::int64_t now() const override { return clock_.elapsed(); }
    void trace(const std::string& line) override;
    void warn(const std::string& message) override;

    void showComfortMenu() override;
    void showVolume() override;
    void applyFullscreen(bool on) override;
    void settingsChanged(const comforts::Settings& s) override;
    void copyText(const std::string& utf8) override;
    void speechWanted() override;
    void screenshotSaved(const std::filesystem::path& file) override;
    void showSettings() override;
    void showMenuBar() override;
    bool askQuit() override;
    void showSaves() override;
    bool askLoad() override;
    void languageChosen(const std::string& language) override;
    void notice(const std::string& utf8) override;
    void cardKept(const learner::Note& note) override;
    int screenWidth() const override;
    int screenHeight() const override;

    // A gamepad button pressed and let go, as the pads report it.
    void padInput(const std::string& button) {
        padButton(button, true);
        padButton(button, false);
    }
    // After every event: mirror the menus, repaint what changed, schedule the next tick.
    void afterEvent();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // The bar's titles now; the entries under them once the first picture is up, or at once
    // when a menu opens before that.
    void buildMenuBar();
    void fillMenus();
    void addMenuEntry(MenuItem* m, QWidget* parent);
    void mirrorMenus();
    void startSpeech();
    // The text feed as the command line or the settings say; made again when they change.
    void startFeed();
    // In fullscreen the menu bar is hidden until it is asked for.
    void hideMenuBarInFullscreen();
    // While the bar shows an entry with no menu open under it, every key is the bar's: the
    // arrows move along it, Return chooses, Escape, F10 and Alt close it.
    bool menuBarKey(const QKeyEvent& key);
    // Closes the bar and any menu of it, leaving nothing highlighted and the keys to the game.
    void closeMenuBar();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void padButton(const std::string& button, bool down);
    void fireTimers();
    comforts::GameMode gameMode_;
    comforts::Settings fileSettings_; // as loaded: what Game Mode's own start-up gives way to
    QElapsedTimer clock_;
    std::ofstream trace_;
    std::optional<Session> session_;
    std::optional<TimerBeat> beat_;
    GameView* view_ = nullptr;
    QTimer tickTimer_;
    std::map<MenuItem*, QAction*> actions_;
    std::map<MenuItem*, QMenu*> menus_;
    bool menusFilled_ = false;
    VolumeDialog* volume_ = nullptr;
    SettingsDialog* settingsDialog_ = nullptr;
    SavesWindow* saves_ = nullptr;
    QRect windowed_; // where the window was before fullscreen; invalid: never shown windowed
    std::filesystem::path lastShot_;
    std::string feedOverride_; // --text-feed
    std::string feedMadeFrom_; // what the feed was made from, with its JSON setting
    std::unique_ptr<comforts::TextFeed> feed_;
    std::unique_ptr<learner::CardSink> anki_; // made at the first card kept
    std::string ankiFor_;                     // the deck and note type it adds to
    bool ankiAbsentTold_ = false;
    std::string speechVoice_;
    int speechRate_ = 0;
    Gamepads* pads_ = nullptr;
    std::unique_ptr<ReadingAloud> speech_;
    std::string speechLanguage_; // the language speech_ was started for
    comforts::Readout readout_;  // as screen readers were last told
    bool settingsWarned_ = false;
    bool inMessageBox_ = false;
    bool wakeDeferred_ = false;
    bool altAlone_ = false;     // Alt went down and no other key since
    bool altClosesBar_ = false; // the bar was shown when Alt went down
    bool closingBar_ = false;
};

} // namespace teien
