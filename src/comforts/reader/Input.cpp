// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "comforts/reader/Input.h"

#include "comforts/reader/Context.h"
#include "game/Form.h"

namespace teien::comforts {

void Input::key(const std::string& name) {
    padInput_ = padKeys_;
    const auto k = parseKeyName(name);
    if (!k) return;
    // A key that joins a held Ctrl makes a chord of it (Ctrl+, Ctrl+C), not a skip.
    if (k->ctrl && k->key != "Control") c_.modes.chord();
    Form& w = c_.w;
    // The version dialog is a window of its own and takes the keys while it is open.
    if (w.frmAbout.loaded) {
        if (w.onKey) w.dispatch([&] { w.onKey(name); });
        return;
    }
    if (c_.busy()) return;
    const std::string& key = k->key;
    const bool plain = k->plain();
    if (c_.overlay.hidden()) {
        c_.overlay.setHidden(false);
        return;
    }
    if (plain && c_.lookUp.key(key)) return;
    Actions& actions = c_.actions;
    if (actions.press(*k, KeyStage::Early)) return;
    const bool toggleSkipKey = actions.isKeyOf("skip", *k);
    const bool toggleAutoKey = actions.isKeyOf("auto", *k);
    if (key == "Control") return;
    const bool skip = c_.modes.skipping();
    if ((skip && !toggleSkipKey) || (c_.modes.autoOn() && !toggleAutoKey)) {
        if (!toggleSkipKey) c_.modes.stopSkip(StopReason::Input);
        if (!toggleAutoKey) c_.modes.setAuto(false, StopReason::Input);
        // A key that would read on, or Escape, only ends the mode; other keys, a pick at a
        // choice among them, go on to do their own work.
        const bool readOnKey = actions.isKeyOf("read-on", *k);
        if (plain && ((readOnKey && !c_.choiceShown()) || actions.isKeyOf("menu", *k))) return;
    }
    if (actions.press(*k, KeyStage::Window)) return;
    if (c_.backlog.isOpen()) {
        if (plain) backlogKey(key);
        return;
    }
    if (!plain) return;
    if (c_.screens.key(key)) return;
    actions.press(*k, KeyStage::Story);
}

void Input::backlogKey(const std::string& key) {
    if (key == "PageUp" || key == "Up")
        c_.backlog.open();
    else if (key == "PageDown" || key == "Down")
        c_.backlog.forward();
    else if (key == "Escape")
        c_.backlog.close();
    else if (key == "Return" || key == "Enter")
        c_.going.backTo(c_.backlog.log().shown().number);
}

void Input::keyDown(const std::string& name) {
    if (name == "T") {
        c_.language.holdOriginal(true);
        return;
    }
    if (c_.busy() || c_.overlay.hidden() || c_.backlog.isOpen()) return;
    if (name == "Control" || name == "Ctrl") c_.modes.ctrlDown();
}

void Input::keyUp(const std::string& name) {
    if (name == "T") c_.language.holdOriginal(false);
    if (name != "Control" && name != "Ctrl") return;
    c_.modes.ctrlUp();
}

void Input::keysLost() {
    c_.modes.keysLost();
}

void Input::wheel(int notches) {
    if (notches == 0 || c_.busy()) return;
    if (c_.overlay.hidden()) {
        c_.overlay.setHidden(false);
        return;
    }
    c_.modes.stopModes();
    if (notches > 0) {
        for (int i = 0; i < notches; ++i)
            c_.backlog.open();
    } else {
        for (int i = 0; i < -notches && c_.backlog.isOpen(); ++i)
            c_.backlog.forward();
    }
}

void Input::click(int x, int y) {
    if (c_.w.ended()) return;
    if (c_.overlay.hidden()) {
        c_.overlay.setHidden(false);
        return;
    }
    // A click goes on to do its own work: the panel is only beside the text.
    c_.lookUp.leave();
    if (c_.backlog.isOpen()) {
        c_.backlog.click(x, y);
        return;
    }
    // A click that ends a mode does not also read on.
    if (c_.modes.stopModes() && c_.arrowReady()) return;
    if (c_.settings.clickAdvances && c_.arrowReady()) {
        const Control* c = c_.w.hitTest(x, y);
        const bool onPage = c == &c_.w.Picture1 || c == &c_.w.Shape1 || c == &c_.w.Label1 ||
                            c_.w.Picture1.contains(x, y) || c_.w.Label1.contains(x, y);
        if (c && onPage && c != &c_.w.imgAhead) {
            c_.story.readOn();
            return;
        }
    }
    c_.w.click(x, y);
}

void Input::rightClick(int, int) {
    if (c_.busy()) return;
    if (c_.overlay.hidden()) {
        c_.overlay.setHidden(false);
        return;
    }
    if (c_.backlog.isOpen()) {
        c_.backlog.close();
        return;
    }
    if (c_.modes.stopModes()) return;
    c_.w.trace("comfort menu");
    c_.host.showComfortMenu();
}

void Input::middleClick(int, int) {
    if (c_.busy()) return;
    if (c_.overlay.hidden()) {
        c_.overlay.setHidden(false);
        return;
    }
    c_.modes.stopModes();
    if (!c_.backlog.isOpen()) c_.overlay.setHidden(true);
}

std::vector<MenuEntry> Input::shownMenu() const {
    std::vector<MenuEntry> entries = c_.actions.menu();
    if (!padInput_) return entries;
    // After pad input, the pad's buttons where it has one for the entry. The entries hold the
    // labels by pointer: each is kept once, for the run.
    static std::set<std::string> labels;
    for (MenuEntry& e : entries) {
        const int action = padActionIndex(e.id);
        if (action < 0 || c_.settings.pad[std::size_t(action)].empty()) continue;
        e.key = labels
                    .insert(padButtonLabel(c_.settings.pad[std::size_t(action)], padStyle_,
                                           padActions()[std::size_t(action)].held))
                    .first->c_str();
    }
    return entries;
}

void Input::pad(const std::string& button, bool down) {
    // The keys a button stands for are pad input too: a menu they open names the pad's buttons.
    padKeys_ = true;
    padButton(button, down);
    padKeys_ = false;
    padInput_ = true;
}

void Input::padButton(const std::string& button, bool down) {
    const int index = padActionOf(c_.settings.pad, button);
    const PadAction* action = index >= 0 ? &padActions()[std::size_t(index)] : nullptr;
    if (down)
        padHeld_.insert(button);
    else
        padHeld_.erase(button);
    if (!down) {
        if (action && action->held) keyUp(action->key);
        return;
    }
    if (c_.busy()) return;
    // While the text window is hidden, any button only shows it again.
    if (c_.overlay.hidden()) {
        c_.overlay.setHidden(false);
        return;
    }
    if (action) {
        if (action->held) keyDown(action->key);
        if (action->tapped)
            key(action->titleKey && c_.titleShown() ? action->titleKey : action->key);
        return;
    }
    const PadAction& back = padActions()[std::size_t(padActionIndex("back"))];
    const std::string& backlogButton = c_.settings.pad[std::size_t(padActionIndex("backlog"))];
    if (button == "DpadUp")
        key("Up");
    else if (button == "DpadDown")
        key("Down");
    else if (button == "DpadLeft" && !backlogButton.empty() && padHeld_.count(backlogButton))
        key(back.key);
    else if (button == "DpadLeft")
        key("Left");
    else if (button == "DpadRight")
        key("Right");
    else if (button == "Start") {
        if (c_.modes.stopModes()) return;
        c_.w.trace("comfort menu");
        c_.host.showComfortMenu();
    } else {
        c_.modes.stopModes();
    }
}

} // namespace teien::comforts
