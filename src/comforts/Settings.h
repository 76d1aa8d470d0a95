// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's own settings for the comforts, kept in $XDG_CONFIG_HOME/teien/teien.conf as
// "name=value" lines. The game's own switches and "state.dat" are not here.
#include "comforts/PadActions.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace teien::comforts {

// How fullscreen fills the screen: the largest whole scale on black, as large as fits with
// smooth pixels, or the next whole scale made sharp and then brought down to the screen's height.
// Auto picks sharp where the whole scale would leave more than a quarter of the height unused.
enum class Fit { Auto, Whole, Smooth, Sharp };

struct Settings {
    bool clickAdvances = true; // a left click anywhere reads on
    bool skipUnread = false;   // skipping also passes text not yet read
    int autoWaitMs = 1500;     // auto mode: the wait after each page...
    int autoPerCharMs = 80;    // ...and this much more per character of the page
    int musicVolume = 100;     // 0..100
    int effectsVolume = 100;
    int voiceVolume = 100;
    bool mute = false;
    bool fullscreen = false;
    Fit fullscreenFit = Fit::Auto;
    int windowScale = 0; // 1..4 times larger; 0: as the screen's scale factor gives
    bool readAloud = false;
    std::string speechVoice;      // as the speech engine names it; empty: the first Japanese voice
    int speechRate = 0;           // -10..10, 0 the engine's normal pace
    bool copyPages = false;       // every new page goes to the clipboard
    bool confirmQuit = true;      // quitting mid-story asks first
    std::string textFeed;         // "", "ws", "ws:PORT", "-" or a file: where the live text goes
    bool textFeedJson = false;    // the WebSocket feed sends JSON objects, not plain text
    bool originalToggles = false; // T toggles the original of a translated page, not held
    bool readings = false;        // small kana over each kanji word of the page
    bool lookupPointer = true;    // the word under the resting pointer is looked up
    std::string ankiDeck = "Teien";     // where kept cards go in Anki
    std::string ankiNoteType = "Basic"; // as which note type, its fields Front and Back
    int musicCacheMb = 1024;            // music kept rendered, at most; 0: none
    PadMap pad = defaultPadMap();       // the gamepad's button for each action

    // A scripted run starts from these: clicks act exactly as in the old player.
    static Settings scripted();
    bool operator==(const Settings&) const = default;
};

struct SettingName {
    const char* name; // "click-advance"
    const char* help; // one line for --help and the manual page
};
// Every setting, in the order teien.conf writes them.
const std::vector<SettingName>& settingNames();
// Sets one setting from its text; false when the name is unknown or the value is not valid
// for it (the setting then stays as it was).
bool setSetting(Settings& s, const std::string& name, const std::string& value);
// The text a setting is written as; empty for an unknown name.
std::string settingText(const Settings& s, const std::string& name);

// The fit a fullscreen of this size gets (Auto resolved; an empty size counts as whole).
Fit resolvedFit(Fit fit, int screenWidth, int screenHeight);
const char* fitName(Fit fit); // "whole", "smooth", "sharp", "auto"

// $XDG_CONFIG_HOME/teien/teien.conf
std::filesystem::path settingsFile();
// A missing file gives the defaults quietly; one that cannot be read (not a regular file, too
// large for one) gives the defaults and one warning naming the file and the fault. Each bad line
// is skipped with a warning naming it, the others are kept.
Settings loadSettings(const std::filesystem::path& file,
                      const std::function<void(const std::string&)>& warn);
// Written atomically, its folder made when missing; false (and nothing changed) on failure.
bool saveSettings(const std::filesystem::path& file, const Settings& s);

} // namespace teien::comforts
