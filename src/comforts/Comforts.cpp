// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reader itself only joins its parts (comforts/reader/) to the window and hands each call to
// the part whose job it is.
#include "comforts/Comforts.h"

#include "comforts/reader/Context.h"
#include "game/Form.h"

namespace teien::comforts {

// The form must outlive this object, as the destructor still uses it.
Comforts::Comforts(Form& w, Settings settings, ComfortsHost& host, std::filesystem::path readFolder)
    : c_(std::make_unique<Context>(w, std::move(settings), host, std::move(readFolder))) {
    // The handlers below capture the Context, which stays at one address on the heap, and not this
    // object.
    Context& c = *c_;
    Modes& modes = c.modes;
    w.comfortTimers = {&modes.skipTimer(), &modes.autoTimer(), &c.story.recordTimer(),
                       &modes.holdTimer()};
    // The timer is turned off as its handler starts, so each time it is enabled gives one call.
    w.onTimer[&modes.holdTimer()] = [&c] {
        c.w.enableTimer(c.modes.holdTimer(), false);
        c.modes.startSkip(true);
    };
    // One step of skipping. The timer goes off first, so that if reading on enables it again, that
    // stands. The conditions are in order: the story is asked to read on only while a skip runs
    // and the arrow is ready, and a false answer ends the skip with StopReason::End.
    w.onTimer[&modes.skipTimer()] = [&c] {
        c.w.enableTimer(c.modes.skipTimer(), false);
        if (c.modes.skipping() && c.arrowReady() && !c.story.readOnShowsMore())
            c.modes.stopSkip(StopReason::End);
    };
    // The same step for auto mode, with its own timer and its own way to stop.
    w.onTimer[&modes.autoTimer()] = [&c] {
        c.w.enableTimer(c.modes.autoTimer(), false);
        if (c.modes.autoOn() && c.arrowReady() && !c.story.readOnShowsMore())
            c.modes.setAuto(false, StopReason::End);
    };
    w.onTimer[&c.story.recordTimer()] = [&c] {
        c.w.enableTimer(c.story.recordTimer(), false);
        c.story.flush();
    };
    // The form keeps a bare pointer to the story, which the destructor has to take back.
    w.addObserver(&c.story);
    // The end of a sound is an event of its own: auto mode may go on from it.
    w.media.wave().onEnd = [&w] { w.dispatch([] {}); };
    c.story.applyGains();
}

Comforts::~Comforts() {
    Form& w = c_->w;
    // Flushed first, while the parts are still joined to the form, so that what was read since the
    // last write is not lost.
    c_->story.flush();
    c_->outputs.setSpeech(nullptr);
    // These pointers lead to timers inside the Context, which is freed when this body ends, so the
    // form must let go of them here.
    w.comfortTimers.clear();
    w.removeObserver(&c_->story);
    w.setPictureSource(nullptr);
    w.media.wave().onEnd = nullptr;
}

// ---- input ----

void Comforts::key(const std::string& name) {
    c_->input.key(name);
}
void Comforts::keyDown(const std::string& name) {
    c_->input.keyDown(name);
}
void Comforts::keyUp(const std::string& name) {
    c_->input.keyUp(name);
}
void Comforts::keysLost() {
    c_->input.keysLost();
}
void Comforts::pad(const std::string& button, bool down) {
    c_->input.pad(button, down);
}
void Comforts::setPadStyle(PadStyle style) {
    c_->input.setPadStyle(style);
}
void Comforts::expectPad() {
    c_->input.expectPad();
}
PadStyle Comforts::padStyle() const {
    return c_->input.padStyle();
}
void Comforts::wheel(int notches) {
    c_->input.wheel(notches);
}
void Comforts::click(int x, int y) {
    c_->input.click(x, y);
}
void Comforts::rest(int x, int y) {
    // A resting pointer goes straight to the look-up, not through the input part as clicks do.
    c_->lookUp.rest(x, y);
}
void Comforts::setLookupPlaces(learner::LookupPlaces places) {
    c_->lookUp.setPlaces(std::move(places));
}
std::optional<LookupShown> Comforts::lookupShown() const {
    return c_->lookUp.shown();
}
std::vector<std::string> Comforts::lineReadings() const {
    // An empty list is the answer while the readings are off, so callers need not ask first.
    if (!c_->readings.on()) return {};
    return c_->readings.lineReadings();
}
void Comforts::rightClick(int x, int y) {
    c_->input.rightClick(x, y);
}
void Comforts::middleClick(int x, int y) {
    c_->input.middleClick(x, y);
}

// ---- the menu ----

std::vector<MenuEntry> Comforts::menu() const {
    return c_->actions.menu();
}
std::vector<MenuEntry> Comforts::shownMenu() const {
    // Comes from the input part rather than from the actions, because the keys named depend on
    // whether the pad was used last.
    return c_->input.shownMenu();
}
void Comforts::choose(const std::string& id) {
    c_->actions.choose(id);
}

// ---- outputs ----

void Comforts::setSpeech(Speech* speech) {
    c_->outputs.setSpeech(speech);
}
void Comforts::setFeed(TextFeed* feed) {
    c_->outputs.setFeed(feed);
}
void Comforts::copyText() {
    c_->outputs.copyText();
}
void Comforts::screenshot() {
    c_->outputs.screenshot();
}
void Comforts::speechUnavailable() {
    c_->outputs.speechUnavailable();
}
bool Comforts::mayQuit() {
    return c_->mayQuit();
}
Readout Comforts::readout() const {
    return c_->outputs.readout();
}
bool Comforts::readAloud() const {
    return c_->outputs.readAloud();
}

// ---- going back and saves ----

void Comforts::back() {
    c_->going.back();
}
// Takes a page's number, not its position in the backlog. After 250 pages with 200 kept, the
// oldest is at position 1 but has number 51.
void Comforts::backTo(std::size_t page) {
    c_->going.backTo(page);
}
std::size_t Comforts::backCount() const {
    return c_->going.backCount();
}
void Comforts::quickSave() {
    c_->going.quickSave();
}
void Comforts::loadSave(const std::string& name) {
    c_->going.loadSave(name);
}
void Comforts::continueStory() {
    c_->going.continueStory();
}
void Comforts::loadSlot(int slot) {
    c_->going.loadSlot(slot);
}
bool Comforts::canQuickSave() const {
    return c_->going.canQuickSave();
}
std::vector<SaveEntry> Comforts::saveList() {
    return c_->going.saveList();
}
SaveFolder Comforts::saveFolder() const {
    return c_->going.saveFolder();
}
std::optional<SaveFile> Comforts::readSave(const std::string& name, std::string& why) const {
    return c_->going.readSave(name, why);
}
const std::string& Comforts::gameKey() const {
    return c_->going.gameKey();
}

// ---- language ----

void Comforts::setPacks(std::vector<translation::PackPlace> packs) {
    c_->language.setPacks(std::move(packs));
}
const std::vector<translation::PackPlace>& Comforts::packs() const {
    return c_->language.packs();
}
bool Comforts::setLanguage(const std::string& language, bool keep) {
    return c_->language.setLanguage(language, keep);
}
const std::string& Comforts::language() const {
    return c_->language.language();
}
std::optional<std::string> Comforts::viewText() const {
    return c_->language.viewText();
}
std::vector<std::pair<int, std::string>> Comforts::viewCaptions() const {
    return c_->language.viewCaptions();
}

// ---- settings and state ----

const Settings& Comforts::settings() const {
    return c_->settings;
}
void Comforts::changeSettings(const Settings& s) {
    c_->changeSettings(s);
}

bool Comforts::setOption(const std::string& name, const std::string& value) {
    // The language is taken out before setSetting sees the name. The word "original" stands for
    // the empty language, and keep stays at its default of false, so a script's choice is not kept
    // for the game.
    if (name == "language") return setLanguage(value == "original" ? "" : value);
    // Works on a copy, so a name or value that setSetting refuses returns false and leaves the
    // settings in use as they were.
    Settings s = c_->settings;
    if (!setSetting(s, name, value)) return false;
    // Has to be compared before the assignment below, after which both sides would be equal and
    // the host would not be told. Setting fullscreen to the value it already has does not call the
    // host.
    const bool fullscreenChanged = s.fullscreen != c_->settings.fullscreen;
    c_->settings = s;
    if (fullscreenChanged) c_->host.applyFullscreen(c_->settings.fullscreen);
    // Called last, when the new values are in place and the host has been told of a fullscreen
    // change.
    c_->settingsUpdated(false);
    return true;
}

SkipMode Comforts::skipMode() const {
    return c_->modes.skipMode();
}
bool Comforts::autoMode() const {
    return c_->modes.autoOn();
}
bool Comforts::hidden() const {
    return c_->overlay.hidden();
}
// Gives the live backlog, not a copy, so it changes as the story goes on. Its shown() indexes the
// pages without a check: ask isOpen() first.
const Backlog& Comforts::backlog() const {
    return c_->backlog.log();
}
int Comforts::focus() const {
    return c_->overlay.focus();
}
const std::string& Comforts::screenFocus() const {
    return c_->screens.focus();
}
// Worked out from the host's screen size on each call and not stored, so a change of screen or of
// the setting shows in the next call.
Fit Comforts::fit() const {
    return resolvedFit(c_->settings.fullscreenFit, c_->host.screenWidth(), c_->host.screenHeight());
}
bool Comforts::fullscreen() const {
    return c_->settings.fullscreen;
}

std::vector<Control*> Comforts::painted() {
    return c_->overlay.painted();
}
// The record timer and the destructor end in the same call; this only writes sooner.
void Comforts::flush() {
    c_->story.flush();
}
const Actions& Comforts::actions() const {
    return c_->actions;
}

} // namespace teien::comforts
