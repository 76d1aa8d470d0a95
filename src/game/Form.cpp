// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Form.h"

#include "platform/Sjis.h"

#include <algorithm>
#include <climits>
#include <sys/stat.h>
#include <system_error>

namespace teien {

// The callbacks given to MMControl1 capture this, another reason the Form must not be moved once
// built. They only find files and write trace lines.
Form::Form(GameFolder& f, Host& h, MediaEngine& m)
    : folder(f), host(h), media(m),
      MMControl1(
          m.video(), [this](const std::string& p) { return folder.find(p); },
          [this](const std::string& line) { trace(line); }),
      pictures_(f) {
    layOut();
    buildMenus();
    // The engine comes from outside and may already carry a handler; this drops it.
    media.mci().onTrackEnd = nullptr;
}

// Lists each item before its children, in menu order: SystemMenu, NewGame, SaveMenu, save1 and so
// on. The walk is a std::function because a plain lambda could not call itself by name.
std::vector<MenuItem*> Form::allMenuItems() const {
    std::vector<MenuItem*> out;
    std::function<void(MenuItem*)> walk = [&](MenuItem* m) {
        out.push_back(m);
        for (MenuItem* c : m->children)
            walk(c);
    };
    for (MenuItem* m : menuBar_)
        walk(m);
    return out;
}

Control* Form::control(const std::string& name) const {
    for (Control* c : controls_)
        if (c->name == name) return c;
    return nullptr;
}

// Compares full paths, since captions such as "あり" occur under several menus and a path also tells
// where an item hangs. Null when none matches.
MenuItem* Form::menuItem(const std::string& path) const {
    for (MenuItem* m : allMenuItems())
        if (m->path() == path) return m;
    return nullptr;
}

// Looks in two steps: the topmost windowed control without a parent, then the topmost of its
// children. If no child is hit, the windowed control itself is the answer, even with windowless
// controls beneath it. So a point on a hidden NewGameImage gives Picture1. Windowless controls are
// tried only where no windowed one lies.
Control* Form::hitTest(int x, int y) const {
    auto topmost = [&](auto pred) -> Control* {
        Control* best = nullptr;
        for (Control* c : controls_) {
            if (!c->visible || !c->enabled || !pred(c) || !c->contains(x, y)) continue;
            if (c->kind == ControlKind::TextBox) continue; // below the client area
            if (!best || c->zOrder > best->zOrder) best = c;
        }
        return best;
    };
    if (Control* w = topmost([](Control* c) { return c->windowed() && !c->parent; })) {
        Control* child = topmost([w](Control* c) { return c->parent == w; });
        return child ? child : w;
    }
    return topmost([](Control* c) { return !c->windowed() && !c->parent; });
}

std::vector<Timer*> Form::timers() {
    std::vector<Timer*> all{&Timer1, &Timer2, &Timer3};
    all.insert(all.end(), comfortTimers.begin(), comfortTimers.end());
    return all;
}

// Handlers for clicks, moves, menus, timers and closing run through here. A handler may dispatch
// again; the depth count holds afterEvent back until the outermost one is done. Observers are
// called with the depth already at zero, so one that ticks a timer sets off another afterEvent,
// which StoryWatch stops with inAfterEvent_.
void Form::dispatch(const std::function<void()>& fn) {
    if (ended_) return;
    ++dispatchDepth_;
    try {
        fn();
    } catch (const ProgramEnd&) {
        ended_ = true;
    } catch (const std::exception& e) {
        // Outside the page reader nothing handles a failure: report it and end.
        try {
            messageBox("ヴェルモラ庭園", e.what());
            // endProgram leaves by throwing ProgramEnd, and the catch above does not cover a throw
            // from inside this handler, hence the inner try.
            endProgram();
        } catch (const ProgramEnd&) {
            ended_ = true;
        }
    }
    // Every failure is caught above, so the count always comes back down.
    if (--dispatchDepth_ == 0 && !ended_) notify([](GameObserver& o) { o.afterEvent(); });
}

// A control without a handler still takes the click; nothing beneath it is tried.
void Form::click(int x, int y) {
    Control* c = hitTest(x, y);
    if (!c) return;
    auto it = onClick.find(c);
    if (it != onClick.end()) dispatch(it->second);
}

void Form::move(int x, int y) {
    Control* c = hitTest(x, y);
    if (!c) return;
    auto it = onMove.find(c);
    if (it != onMove.end()) {
        // Handlers get the point relative to the control's inner corner, not the window's.
        const int lx = x - c->innerLeft(), ly = y - c->innerTop();
        dispatch([&] { it->second(lx, ly); });
    }
}

// Walks up to the menu bar, so disabling SaveMenu also blocks save1 to save6.
void Form::chooseMenu(MenuItem& item) {
    for (MenuItem* m = &item; m; m = m->parent)
        if (!m->enabled) return;
    auto it = onMenu.find(&item);
    if (it != onMenu.end()) dispatch(it->second);
}

void Form::closeBox() {
    if (onClose) dispatch(onClose);
}

// Checks neither enabled nor due; that is up to the caller. StoryWatch::finishTransitions relies
// on this to run Timer1 ahead of time.
void Form::tick(Timer& timer) {
    auto it = onTimer.find(&timer);
    if (it != onTimer.end()) dispatch(it->second);
}

// Timers not named here are reported as busy, so their ticks are not taken for idle ones.
bool Form::tickIsIdle(const Timer& timer) const {
    if (&timer == &Timer1) return st.EffectKind == 0;
    if (&timer == &Timer2) return st.TitleMode != True || st.Opening != True;
    return false;
}

// Enabling a running timer keeps its due time, so repeated calls do not put it off. A stopped one
// starts a full interval: at 1000 with interval 100 it is due at 1100.
void Form::enableTimer(Timer& t, bool on) {
    if (on && !t.enabled) t.due = host.now() + t.interval;
    t.enabled = on;
}

// Never returns, and must be called within dispatch, which catches ProgramEnd. Observers come
// first, while ended_ is still unset, so they can save. An exception from one is dropped so that
// the others still run and the program still ends.
void Form::endProgram() {
    notify([](GameObserver& o) {
        try {
            o.beforeEnd();
        } catch (const std::exception&) {
        }
    });
    trace("exit");
    ended_ = true;
    media.wave().stop();
    throw ProgramEnd{};
}

void Form::messageBox(const std::string& title, const std::string& text) {
    trace("msgbox " + title + " | " + text);
    // Told before the box opens, so that StoryWatch has stopped skip and auto mode by the time it
    // is up.
    notify([](GameObserver& o) { o.messageBox(); });
    host.messageBox(title, text);
}

void Form::addObserver(GameObserver* observer) {
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void Form::removeObserver(GameObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void Form::notifyTextLine(std::size_t offset, const std::string& utf8) {
    notify([&](GameObserver& o) { o.textLine(offset, utf8); });
}

void Form::notifyCommand(char letter, const std::string& arg) {
    notify([&](GameObserver& o) { o.command(letter, arg); });
}

void Form::notifyScenarioOpened() {
    notify([](GameObserver& o) { o.scenarioOpened(); });
}

void Form::beep() {
    trace("beep");
    host.beep();
}

void Form::sndPlaySound(const std::string* gamePath, int flags) {
    // Set on every call, so a stop or a sound played once clears the name of an earlier loop. Bit
    // 8 marks looping: flags 9 loops, flags 1 does not.
    playing.loopingSound = gamePath && (flags & 8) ? *gamePath : std::string();
    if (!gamePath) {
        trace("snd NULL " + std::to_string(flags));
        media.wave().stop();
        return;
    }
    trace("snd " + sjis::toUtf8(*gamePath) + " " + std::to_string(flags));
    media.wave().play(folder.find(*gamePath), (flags & 8) != 0);
}

std::string Form::mciSendString(const std::string& command) {
    std::string reply = media.mci().send(command);
    trace("mci " + sjis::toUtf8(command) + " => \"" + reply + "\"");
    return reply;
}

// A folder of that name counts as not found, too.
std::filesystem::path Form::existingFile(const std::string& gamePath) const {
    auto file = folder.find(gamePath);
    if (file.empty() || !std::filesystem::is_regular_file(file))
        throw GameError("ファイルが見つかりません。(" + displayPath(gamePath) + ")");
    return file;
}

std::string Form::readGameFile(const std::string& gamePath) const {
    auto file = existingFile(gamePath);
    try {
        return readFileBytes(file);
    } catch (const std::system_error&) {
        throw GameError("ファイルを読み込めません。(" + displayPath(gamePath) + ")");
    }
}

// The trace line comes before the checks, so a write that fails is traced as well.
void Form::writeRecord(const std::string& gamePath, const std::string& bytes) {
    auto file = folder.forWriting(gamePath);
    trace("write " + sjis::toUtf8(gamePath));
    if (file.empty()) throw GameError("パスが見つかりません。(" + displayPath(gamePath) + ")");
    try {
        writeFileAtomically(file, bytes);
    } catch (const std::system_error& e) {
        throw GameError("ファイルに書き込めません。(" + displayPath(gamePath) + ": " +
                        e.code().message() + ")");
    }
}

// Tries three sources in turn: a translation's picture, one read ahead, then the game's file. The
// control changes only in setPicture, the last step on each path, so a failed load leaves the old
// picture.
void Form::loadPicture(Control& c, const std::string& gamePath) {
    trace("load " + c.name + " " + sjis::toUtf8(gamePath));
    // A file that cannot be read is reported as such; only content that is no picture is a
    // format error.
    const auto decode = PictureReader::decode;
    // A translation's own picture, when it has one that can be shown, is drawn instead; the
    // control still names the game's picture.
    if (pictureSource_) {
        if (const auto replacement = pictureSource_->pictureFor(gamePath); !replacement.empty()) {
            // A replacement that cannot be read or decoded is passed over, and the game's own
            // picture is loaded below.
            try {
                if (QImage img = decode(readFileBytes(replacement)); !img.isNull()) {
                    // Called only for its exception: a replacement must not hide that the game's
                    // own file is missing.
                    existingFile(gamePath);
                    setPicture(c, img, sjis::toUtf8(gamePath));
                    return;
                }
            } catch (const std::system_error&) {
            }
        }
    }
    if (auto ahead = pictures_.takeReadAhead(gamePath)) {
        setPicture(c, *ahead, sjis::toUtf8(gamePath));
        return;
    }
    const std::string bytes = readGameFile(gamePath);
    QImage img = decode(bytes);
    if (img.isNull())
        throw GameError("ピクチャの形式が正しくありません。(" + displayPath(gamePath) + ")");
    setPicture(c, img, sjis::toUtf8(gamePath));
}

void Form::prefetchPicture(const std::string& gamePath) {
    pictures_.readAhead(gamePath);
}

// Catches GameError only; other exceptions go on to the caller.
bool Form::loadPictureOrKeep(Control& c, const std::string& gamePath) {
    try {
        loadPicture(c, gamePath);
        return true;
    } catch (const GameError& e) {
        host.warn(std::string(e.what()) + " (" + c.name + " keeps its picture)");
        return false;
    }
}

void Form::setPicture(Control& c, const QImage& image, const std::string& source) {
    c.picture = image.convertToFormat(QImage::Format_RGB32);
    c.picturePath = source;
    c.pictureKey = c.picture.cacheKey();
    // A PictureBox takes the size of its image plus the border on both sides: 640 by 480 with
    // border 2 becomes 644 by 484. Other kinds keep their designed size.
    if (c.kind == ControlKind::PictureBox) {
        c.width = image.width() + 2 * c.border;
        c.height = image.height() + 2 * c.border;
    }
}

} // namespace teien
