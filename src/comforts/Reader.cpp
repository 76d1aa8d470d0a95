// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reader itself only joins its parts (comforts/reader/) to the window and hands each call to
// the part whose job it is.
#include "comforts/Reader.h"

#include "comforts/reader/Context.h"
#include "game/Form.h"

namespace teien::comforts {

// Builds one Context, which holds the parts, and connects it to the form: handlers for four
// timers, the story as observer, and a callback for the end of a sound. After that, control comes
// in two ways, from the form through those handlers and from the front end through the public
// methods, and both end in the same parts. The form is borrowed and must outlive the Reader,
// because the destructor still uses it to undo the connections. setOption and fit are the methods
// that do work of their own, combining the settings with the host.
Reader::Reader(Form& w, Settings settings, ReaderHost& host, std::filesystem::path readFolder)
    : c_(std::make_unique<Context>(w, std::move(settings), host, std::move(readFolder))) {
    // The handlers below capture the Context object itself, not this local name, so they remain
    // usable after the constructor returns, for as long as c_ holds it.
    Context& c = *c_;
    Modes& modes = c.modes;
    w.comfortTimers = {&modes.skipTimer(), &modes.autoTimer(), &c.story.recordTimer(),
                       &modes.holdTimer()};
    // Like the other timer handlers, it first switches its timer off, so it runs once for each
    // time the timer is enabled. Passing true starts the skip as one that lasts while a key or
    // button is held.
    w.onTimer[&modes.holdTimer()] = [&c] {
        c.w.enableTimer(c.modes.holdTimer(), false);
        c.modes.startSkip(true);
    };
    w.onTimer[&modes.skipTimer()] = [&c] {
        c.w.enableTimer(c.modes.skipTimer(), false);
        // The order of the tests matters: readOnShowsMore really reads on, so it may run only
        // while skipping and with the arrow ready. When it shows nothing more, the skip ends here
        // instead of trying again.
        if (c.modes.skipping() && c.arrowReady() && !c.story.readOnShowsMore())
            c.modes.stopSkip(StopReason::End);
    };
    w.onTimer[&modes.autoTimer()] = [&c] {
        c.w.enableTimer(c.modes.autoTimer(), false);
        // The same step for auto mode, with the same need to keep readOnShowsMore last.
        if (c.modes.autoOn() && c.arrowReady() && !c.story.readOnShowsMore())
            c.modes.setAuto(false, StopReason::End);
    };
    // Writes what has been marked as read some time after the fact, so that not every new line
    // costs a write of its own.
    w.onTimer[&c.story.recordTimer()] = [&c] {
        c.w.enableTimer(c.story.recordTimer(), false);
        c.story.flush();
    };
    w.addObserver(&c.story);
    // The end of a sound is an event of its own: auto mode may go on from it.
    w.media.wave().onEnd = [&w] { w.dispatch([] {}); };
    c.story.applyGains();
}

Reader::~Reader() {
    Form& w = c_->w;
    // Comes first, while everything is still connected, so that lines marked since the last write
    // are not lost.
    c_->story.flush();
    c_->outputs.setSpeech(nullptr);
    // From here on the form's links into the Context are cut. This has to happen in the body,
    // because c_ frees the parts right after it, and the form would be left with pointers to them.
    w.comfortTimers.clear();
    w.removeObserver(&c_->story);
    // The constructor does not set a picture source itself, but one may have been set since, and
    // it must not outlast the parts.
    w.setPictureSource(nullptr);
    w.media.wave().onEnd = nullptr;
}

// ---- input ----

void Reader::key(const std::string& name) {
    c_->input.key(name);
}
void Reader::keyDown(const std::string& name) {
    c_->input.keyDown(name);
}
void Reader::keyUp(const std::string& name) {
    c_->input.keyUp(name);
}
void Reader::keysLost() {
    c_->input.keysLost();
}
void Reader::pad(const std::string& button, bool down) {
    c_->input.pad(button, down);
}
void Reader::setPadStyle(PadStyle style) {
    c_->input.setPadStyle(style);
}
void Reader::expectPad() {
    c_->input.expectPad();
}
PadStyle Reader::padStyle() const {
    return c_->input.padStyle();
}
void Reader::wheel(int notches) {
    c_->input.wheel(notches);
}
void Reader::click(int x, int y) {
    c_->input.click(x, y);
}
void Reader::rightClick(int x, int y) {
    c_->input.rightClick(x, y);
}
void Reader::middleClick(int x, int y) {
    c_->input.middleClick(x, y);
}

// ---- the menu ----

std::vector<MenuEntry> Reader::menu() const {
    return c_->actions.menu();
}
// Asks input and not actions, as menu() does, because the key names shown depend on whether a pad
// was used last.
std::vector<MenuEntry> Reader::shownMenu() const {
    return c_->input.shownMenu();
}
void Reader::choose(const std::string& id) {
    c_->actions.choose(id);
}

// ---- outputs ----

void Reader::setSpeech(Speech* speech) {
    c_->outputs.setSpeech(speech);
}
void Reader::setFeed(TextFeed* feed) {
    c_->outputs.setFeed(feed);
}
void Reader::copyText() {
    c_->outputs.copyText();
}
void Reader::screenshot() {
    c_->outputs.screenshot();
}
void Reader::speechUnavailable() {
    c_->outputs.speechUnavailable();
}
bool Reader::mayQuit() {
    return c_->mayQuit();
}
Readout Reader::readout() const {
    return c_->outputs.readout();
}
bool Reader::readAloud() const {
    return c_->outputs.readAloud();
}

// ---- going back and saves ----

void Reader::back() {
    c_->going.back();
}
void Reader::backTo(std::size_t page) {
    c_->going.backTo(page);
}
std::size_t Reader::backCount() const {
    return c_->going.backCount();
}
void Reader::quickSave() {
    c_->going.quickSave();
}
void Reader::loadSave(const std::string& name) {
    c_->going.loadSave(name);
}
void Reader::continueStory() {
    c_->going.continueStory();
}
void Reader::loadSlot(int slot) {
    c_->going.loadSlot(slot);
}
bool Reader::canQuickSave() const {
    return c_->going.canQuickSave();
}
std::vector<SaveEntry> Reader::saveList() {
    return c_->going.saveList();
}
SaveFolder Reader::saveFolder() const {
    return c_->going.saveFolder();
}
std::optional<SaveFile> Reader::readSave(const std::string& name, std::string& why) const {
    return c_->going.readSave(name, why);
}
const std::string& Reader::gameKey() const {
    return c_->going.gameKey();
}

// ---- language ----

void Reader::setPacks(std::vector<translation::PackPlace> packs) {
    c_->language.setPacks(std::move(packs));
}
const std::vector<translation::PackPlace>& Reader::packs() const {
    return c_->language.packs();
}
bool Reader::setLanguage(const std::string& language, bool keep) {
    return c_->language.setLanguage(language, keep);
}
const std::string& Reader::language() const {
    return c_->language.language();
}
std::optional<std::string> Reader::viewText() const {
    return c_->language.viewText();
}
std::vector<std::pair<int, std::string>> Reader::viewCaptions() const {
    return c_->language.viewCaptions();
}

// ---- settings and state ----

const Settings& Reader::settings() const {
    // A reference to the live settings: later changes show through it. A caller that needs the old
    // values to compare with must copy them first.
    return c_->settings;
}
void Reader::changeSettings(const Settings& s) {
    c_->changeSettings(s);
}

bool Reader::setOption(const std::string& name, const std::string& value) {
    // The language is not one of the Settings, so it is handled before setSetting sees the name.
    // "original" becomes "", and keep stays at its default of false, so the choice is not stored.
    if (name == "language") return setLanguage(value == "original" ? "" : value);
    // Works on a copy, so a name or value that setSetting refuses leaves the current settings
    // untouched.
    Settings s = c_->settings;
    if (!setSetting(s, name, value)) return false;
    // Compared before the assignment below, which overwrites the old value. The host is then
    // called only on a real change, and after the new settings are in place.
    const bool fullscreenChanged = s.fullscreen != c_->settings.fullscreen;
    c_->settings = s;
    if (fullscreenChanged) c_->host.applyFullscreen(c_->settings.fullscreen);
    // false means that the host is not asked to keep the change, unlike one made by the player.
    c_->settingsUpdated(false);
    return true;
}

SkipMode Reader::skipMode() const {
    return c_->modes.skipMode();
}
bool Reader::autoMode() const {
    return c_->modes.autoOn();
}
bool Reader::hidden() const {
    return c_->overlay.hidden();
}
const Backlog& Reader::backlog() const {
    return c_->backlog.log();
}
int Reader::focus() const {
    return c_->overlay.focus();
}
const std::string& Reader::screenFocus() const {
    return c_->screens.focus();
}
Fit Reader::fit() const {
    // Worked out anew at each call, so it follows a change of the setting or of the screen size
    // the host reports.
    return resolvedFit(c_->settings.fullscreenFit, c_->host.screenWidth(), c_->host.screenHeight());
}
bool Reader::fullscreen() const {
    return c_->settings.fullscreen;
}

std::vector<Control*> Reader::painted() {
    return c_->overlay.painted();
}
// The same write that the record timer and the destructor make, for a caller that cannot wait for
// either.
void Reader::flush() {
    c_->story.flush();
}
// The reference is good only as long as this Reader, which owns the Context behind it.
const Actions& Reader::actions() const {
    return c_->actions;
}

} // namespace teien::comforts
