// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "comforts/reader/Context.h"

#include "game/Form.h"
#include "platform/Escape.h"

#include <QCoreApplication>

namespace teien::comforts {

// Answers what the game is showing, straight from the Form's state at each call, and carries
// changed settings to the volumes, the host and speech. changeSettings and toggleFullscreen both
// end in settingsUpdated, so the host is told after the new values are in place.
std::string Translated(const char* english) {
    return QCoreApplication::translate("Comforts", english).toStdString();
}

Context::Context(Form& window, Settings start, ComfortsHost& front, std::filesystem::path records)
    : w(window), settings(std::move(start)), host(front), readFolder(std::move(records)) {}

// ---- what the game shows ----

bool Context::inStory() const {
    return w.scenario.has_value() && w.st.GameMode == True && w.st.TitleMode != True;
}

bool Context::arrowReady() const {
    return inStory() && w.imgAhead.visible && w.imgAhead.enabled && w.st.Loading != True;
}

bool Context::choiceShown() const {
    // The captions stay up with no text after a pick; the markers go.
    return inStory() && w.imgSel[0].visible && w.imgSel[0].enabled && w.imgSel[1].visible &&
           w.imgSel[1].enabled;
}

bool Context::busy() const {
    return w.ended() || w.st.Loading == True;
}

// Not the opposite of inStory: during the opening both are false.
bool Context::titleShown() const {
    return w.st.TitleMode == True && w.st.GameMode != True && w.st.Opening != True && !w.scenario;
}

// ---- shared by the parts ----

void Context::notice(const std::string& utf8) {
    w.trace("notice \"" + escapeValue(utf8) + "\"");
    host.notice(utf8);
}

void Context::settingsUpdated(bool keep) {
    story.applyGains();
    if (keep) host.settingsChanged(settings);
}

void Context::changeSettings(const Settings& s) {
    // Both differences must be taken before settings is overwritten below, or they would always
    // come out false.
    const bool fullscreenChanged = s.fullscreen != settings.fullscreen;
    const bool readAloudOn = s.readAloud && !settings.readAloud;
    if (!s.readAloud) outputs.stopSpeaking();
    settings = s;
    if (fullscreenChanged) host.applyFullscreen(settings.fullscreen);
    // The host hears that speech is wanted before available() is asked, so it has its chance to
    // act first.
    if (readAloudOn) host.speechWanted();
    settingsUpdated(true);
    if (readAloudOn && !outputs.speech().available()) outputs.speechUnavailable();
}

void Context::toggleFullscreen() {
    settings.fullscreen = !settings.fullscreen;
    host.applyFullscreen(settings.fullscreen);
    settingsUpdated(true);
}

bool Context::mayQuit() {
    // Without a story under way, or with the question turned off, quitting goes ahead unasked.
    if (!settings.confirmQuit || !w.scenario || w.st.GameMode != True) return true;
    // Skip and auto end first, so they are not left on while the question waits.
    modes.stopModes();
    w.trace("ask quit");
    const bool quit = host.askQuit();
    w.trace(quit ? "quit yes" : "quit no");
    return quit;
}

} // namespace teien::comforts
