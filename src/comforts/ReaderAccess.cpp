// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The comforts that open the game to every player: reading aloud, copying the text, gamepads,
// screenshots, and what a screen reader is shown.
#include "app/Window.h"
#include "comforts/PlainText.h"
#include "comforts/Reader.h"
#include "library/UserFolders.h"
#include "platform/Escape.h"
#include "platform/GameFolder.h"
#include "platform/Render.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

namespace teien::comforts {

std::string SafeFileName(const std::string& utf8) {
    std::string out;
    for (unsigned char c : utf8)
        out += c < 0x20 || c == 0x7F ||
                       std::string_view("/\\:*?\"<>|").find(char(c)) != std::string_view::npos
                   ? '_'
                   : char(c);
    // Not hidden, not "." or "..", and no blank that a shell would trip on at either end.
    const auto first = out.find_first_not_of(". ");
    const auto last = out.find_last_not_of(". ");
    out = first == std::string::npos ? std::string() : out.substr(first, last - first + 1);
    return out.empty() ? "teien" : out;
}

namespace {
// In a scripted run, or with no engine given, what would be said is only traced.
class TracedOnly final : public Speech {
  public:
    bool available() const override { return true; }
    void say(const std::string&) override {}
    void stop() override {}
    bool speaking() const override { return false; }
};
} // namespace

Speech& Reader::speech() const {
    static TracedOnly traced;
    return speech_ ? *speech_ : traced;
}

void Reader::setSpeech(Speech* speech) {
    if (speech_) speech_->onDone = nullptr;
    speech_ = speech;
    // The end of a text is an event of its own: auto mode may go on from it.
    if (speech_)
        speech_->onDone = [this] {
            saying_ = false;
            w_.dispatch([] {});
        };
}

void Reader::speak(const std::string& text) {
    if (!readAloud() || text.empty()) return;
    w_.trace("speak \"" + escapeValue(text) + "\"");
    saying_ = true;
    speech().say(text);
}

void Reader::stopSpeaking() {
    if (!saying_) return;
    saying_ = false;
    w_.trace("speak stop");
    speech().stop();
}

std::string Reader::shownText() const {
    if (backlog_.isOpen()) return PlainText(backlogText());
    if (!story()) return {};
    if (choiceShown())
        return "1: " + PlainText(captionText(0)) + "\n2: " + PlainText(captionText(1));
    return w_.Label1.visible ? PlainText(pageText()) : std::string();
}

void Reader::speakWhatChanged(bool choiceAppeared) {
    if (choiceAppeared) {
        speak("1: " + PlainText(captionText(0)) + ", 2: " + PlainText(captionText(1)));
        feed("choice", PlainText(captionText(0)) + "\n" + PlainText(captionText(1)), choiceOffset_);
        return;
    }
    // A page counts as shown once it can be read on from, and not while pages fly by.
    if (pageSerial_ == shownSerial_ || !arrowReady() || skip_) return;
    shownSerial_ = pageSerial_;
    const std::string text = PlainText(pageText());
    speak(text);
    feed("page", text, pageOffset_);
    if (settings_.copyPages && !text.empty()) {
        w_.trace("clipboard \"" + escapeValue(text) + "\"");
        host_.copyText(text);
    }
}

void Reader::feed(const char* kind, const std::string& text, std::size_t offset) {
    if (text.empty() || (!feed_ && settings_.textFeed.empty())) return;
    // Nobody listening: nothing is made.
    if (feed_ && !feed_->listening()) return;
    const bool json = settings_.textFeedJson || (feed_ && feed_->wantsJson()) ||
                      ParseFeedTarget(settings_.textFeed).kind == FeedTarget::Kind::Lines;
    const std::string message = json ? FeedJson({kind, text, scenarioKey_, offset}) : text;
    w_.trace("feed \"" + escapeValue(message) + "\"");
    if (feed_) feed_->send(message);
}

void Reader::toggleReadAloud() {
    if (!settings_.readAloud) host_.speechWanted();
    if (settings_.readAloud) stopSpeaking();
    // Kept as the player chose it, engine or none: one may be installed by the next start.
    settings_.readAloud = !settings_.readAloud;
    settingsUpdated(true);
    if (!settings_.readAloud) return;
    if (speech().available())
        speak(shownText());
    else
        speechUnavailable();
}

void Reader::speechUnavailable() {
    if (speechNoticed_ || !settings_.readAloud) return;
    speechNoticed_ = true;
    notice(Translated("Reading aloud needs a speech engine with a voice: none was found. "
                      "Install speech-dispatcher and espeak-ng."));
}

void Reader::copyText() {
    const std::string text = shownText();
    if (text.empty()) return;
    w_.trace("clipboard \"" + escapeValue(text) + "\"");
    host_.copyText(text);
}

void Reader::screenshot() {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!renderClient(painted()).save(&buffer, "PNG")) return;
    const std::filesystem::path folder = library::picturesDir() / "teien";
    const std::string stem = SafeFileName(kWindowCaption) + "-" +
                             QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss").toStdString();
    std::filesystem::path file = folder / (stem + ".png");
    for (int n = 2; std::filesystem::exists(file); ++n)
        file = folder / (stem + "-" + std::to_string(n) + ".png");
    try {
        std::filesystem::create_directories(folder);
        writeFileAtomically(file, std::string(png.constData(), std::size_t(png.size())));
    } catch (const std::exception& e) {
        w_.host.warn("cannot save the screenshot " + file.string() + " (" + e.what() + ")");
        return;
    }
    w_.trace("shot " + file.string());
    host_.screenshotSaved(file);
    // Where to find it: the folder, the home folder written as ~.
    QString where = QFile::decodeName(QByteArray::fromStdString(folder.string()));
    const QString home = QDir::homePath();
    if (where.startsWith(home + QLatin1Char('/')))
        where = QLatin1Char('~') + where.mid(home.size());
    notice(QCoreApplication::translate("Comforts", "Screenshot saved in %1: %2")
               .arg(where, QFile::decodeName(QByteArray::fromStdString(file.filename().string())))
               .toStdString());
}

Readout Reader::readout() const {
    Readout r;
    r.backlog = backlog_.isOpen();
    r.skip = skip_;
    r.autoMode = auto_;
    r.hidden = hidden_;
    r.readAloud = readAloud();
    if (hidden_) return r;
    if (backlog_.isOpen()) {
        r.text = PlainText(backlogText());
        return r;
    }
    if (!story()) {
        // The screens' controls, for a player who cannot see the pictures they are.
        const std::vector<FocusTarget> targets = FocusTargets(w_);
        r.buttons = !targets.empty();
        for (std::size_t i = 0; i < targets.size(); ++i) {
            r.choices.push_back(SpokenName(w_, targets[i]));
            r.locked.push_back(LockedExtra(w_, targets[i]) > 0);
            if (targets[i].name == screenFocus_) r.focus = int(i);
        }
        return r;
    }
    if (choiceShown()) {
        r.choices = {PlainText(captionText(0)), PlainText(captionText(1))};
        r.focus = focus_;
    } else if (w_.Label1.visible) {
        r.text = PlainText(pageText());
    }
    return r;
}

void Reader::pad(const std::string& button, bool down) {
    // The keys a button stands for are pad input too: a menu they open names the pad's buttons.
    padKeys_ = true;
    padButton(button, down);
    padKeys_ = false;
    padInput_ = true;
}

void Reader::padButton(const std::string& button, bool down) {
    const int index = padActionOf(settings_.pad, button);
    const PadAction* action = index >= 0 ? &padActions()[std::size_t(index)] : nullptr;
    if (down)
        padHeld_.insert(button);
    else
        padHeld_.erase(button);
    if (!down) {
        if (action && action->held) keyUp(action->key);
        return;
    }
    if (busy()) return;
    // While the text window is hidden, any button only shows it again.
    if (hidden_) {
        hidden_ = false;
        return;
    }
    if (action) {
        if (action->held) keyDown(action->key);
        if (action->tapped) key(action->titleKey && titleShown() ? action->titleKey : action->key);
        return;
    }
    const PadAction& back = padActions()[std::size_t(padActionIndex("back"))];
    const std::string& backlogButton = settings_.pad[std::size_t(padActionIndex("backlog"))];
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
        if (stopModes()) return;
        w_.trace("comfort menu");
        host_.showComfortMenu();
    } else {
        stopModes();
    }
}

} // namespace teien::comforts
