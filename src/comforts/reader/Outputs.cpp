// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Speech, the clipboard, the text feed, screenshots, and what a screen reader is shown.
#include "comforts/reader/Outputs.h"

#include "comforts/PlainText.h"
#include "comforts/reader/Context.h"
#include "game/Design.h"
#include "game/Form.h"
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

// Gives each newly shown page out once: speakWhatChanged compares the story's page serial with the
// last one given out, then passes the text to speak, feed and, if the settings want it, the
// clipboard. The flag saying_ ties speak, stopSpeaking and the engine's end callback together, so
// a stop is traced only while a text is under way. shownText chooses between backlog, choice and
// page for copying and for the read-aloud toggle, while readout gathers a fuller picture afresh on
// each call.
std::string SafeFileName(const std::string& utf8) {
    std::string out;
    // Taken as unsigned, since the bytes of a UTF-8 character are 0x80 and up: as negative chars
    // they would pass the test for control characters and become underscores.
    for (unsigned char c : utf8)
        out += c < 0x20 || c == 0x7F ||
                       std::string_view("/\\:*?\"<>|").find(char(c)) != std::string_view::npos
                   ? '_'
                   : char(c);
    // Not hidden, not "." or "..", and no blank that a shell would trip on at either end.
    const auto first = out.find_first_not_of(". ");
    // Searches for the same set as first, so it is npos only when first is. For "../a b." the
    // slash gives ".._a b.", first is 2 and last is 5, and "_a b" is left.
    const auto last = out.find_last_not_of(". ");
    out = first == std::string::npos ? std::string() : out.substr(first, last - first + 1);
    return out.empty() ? "teien" : out;
}

namespace {
// In a scripted run, or with no engine given, what would be said is only traced.
class TracedOnly final : public Speech {
  public:
    // True, so that readAloud() follows the setting alone and speak still reaches its trace. No
    // end is reported from here: saying_ stays set until stopSpeaking.
    bool available() const override { return true; }
    void say(const std::string&) override {}
    void stop() override {}
    bool speaking() const override { return false; }
};
} // namespace

Speech& Outputs::speech() const {
    static TracedOnly traced;
    return speech_ ? *speech_ : traced;
}

void Outputs::setSpeech(Speech* speech) {
    // The engine being replaced lets go of this object first; its late callback would otherwise
    // clear saying_ for a text given to the new one.
    if (speech_) speech_->onDone = nullptr;
    speech_ = speech;
    // The end of a text is an event of its own: auto mode may go on from it.
    if (speech_)
        speech_->onDone = [this] {
            // Cleared before the event is dispatched, so that what runs in it finds the speech
            // ended.
            saying_ = false;
            c_.w.dispatch([] {});
        };
}

bool Outputs::readAloud() const {
    return c_.settings.readAloud && speech().available();
}

void Outputs::speak(const std::string& text) {
    if (!readAloud() || text.empty()) return;
    c_.w.trace("speak \"" + escapeValue(text) + "\"");
    // Set before say, so that an engine which ends within the call still leaves it false.
    saying_ = true;
    speech().say(text);
}

void Outputs::stopSpeaking() {
    if (!saying_) return;
    saying_ = false;
    c_.w.trace("speak stop");
    speech().stop();
}

std::string Outputs::shownText() const {
    // The backlog comes first: while it is open it is what the player reads, even over a choice.
    if (c_.backlog.isOpen()) return PlainText(c_.language.backlogText());
    if (!c_.inStory()) return {};
    if (c_.choiceShown())
        return "1: " + PlainText(c_.language.captionText(0)) +
               "\n2: " + PlainText(c_.language.captionText(1));
    return c_.w.Label1.visible ? PlainText(c_.language.pageText()) : std::string();
}

void Outputs::speakWhatChanged(bool choiceAppeared) {
    // A choice returns before the serial is looked at, so a page not yet given out stays due for a
    // later call.
    if (choiceAppeared) {
        speak("1: " + PlainText(c_.language.captionText(0)) +
              ", 2: " + PlainText(c_.language.captionText(1)));
        feed("choice",
             PlainText(c_.language.captionText(0)) + "\n" + PlainText(c_.language.captionText(1)),
             c_.story.choiceOffset());
        return;
    }
    // A page counts as shown once it can be read on from, and not while pages fly by.
    if (c_.story.pageSerial() == shownSerial_ || !c_.arrowReady() || c_.modes.skipping()) return;
    // Noted only past the tests above: a page turned away because it was not ready, or because of
    // skipping, is still given out later if it is the current one by then.
    shownSerial_ = c_.story.pageSerial();
    const std::string text = PlainText(c_.language.pageText());
    speak(text);
    feed("page", text, c_.story.pageOffset());
    if (c_.settings.copyPages && !text.empty()) {
        c_.w.trace("clipboard \"" + escapeValue(text) + "\"");
        c_.host.copyText(text);
    }
}

void Outputs::feed(const char* kind, const std::string& text, std::size_t offset) {
    // With a target in the settings but no feed object, the message is still made and traced, just
    // not sent.
    if (text.empty() || (!feed_ && c_.settings.textFeed.empty())) return;
    // Nobody listening: nothing is made.
    if (feed_ && !feed_->listening()) return;
    // Any one of the three is enough for JSON: the setting, the feed's own wish, or a target of
    // the Lines kind.
    const bool json = c_.settings.textFeedJson || (feed_ && feed_->wantsJson()) ||
                      ParseFeedTarget(c_.settings.textFeed).kind == FeedTarget::Kind::Lines;
    const std::string message =
        json ? FeedJson({kind, text, c_.story.scenarioKey(), offset}) : text;
    c_.w.trace("feed \"" + escapeValue(message) + "\"");
    if (feed_) feed_->send(message);
}

void Outputs::toggleReadAloud() {
    // Comes before speech() is asked below, so an engine the host sets during this call is the one
    // tested and used.
    if (!c_.settings.readAloud) c_.host.speechWanted();
    if (c_.settings.readAloud) stopSpeaking();
    // Kept as the player chose it, engine or none: one may be installed by the next start.
    c_.settings.readAloud = !c_.settings.readAloud;
    c_.settingsUpdated(true);
    if (!c_.settings.readAloud) return;
    if (speech().available())
        speak(shownText());
    else
        speechUnavailable();
}

void Outputs::speechUnavailable() {
    // Told once in the life of this object, however often reading aloud is turned on.
    if (speechNoticed_ || !c_.settings.readAloud) return;
    speechNoticed_ = true;
    c_.notice(Translated("Reading aloud needs a speech engine with a voice: none was found. "
                         "Install speech-dispatcher and espeak-ng."));
}

void Outputs::copyText() {
    const std::string text = shownText();
    if (text.empty()) return;
    c_.w.trace("clipboard \"" + escapeValue(text) + "\"");
    c_.host.copyText(text);
}

void Outputs::screenshot() {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!renderClient(c_.overlay.painted()).save(&buffer, "PNG")) return;
    const std::filesystem::path folder = library::picturesDir() / "teien";
    const std::string stem = SafeFileName(kWindowCaption) + "-" +
                             QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss").toStdString();
    std::filesystem::path file = folder / (stem + ".png");
    // The stem is exact to the second only, so a second shot within it would overwrite the first:
    // after stem.png come stem-2.png, stem-3.png and so on.
    for (int n = 2; std::filesystem::exists(file); ++n)
        file = folder / (stem + "-" + std::to_string(n) + ".png");
    try {
        std::filesystem::create_directories(folder);
        writeFileAtomically(file, std::string(png.constData(), std::size_t(png.size())));
    } catch (const std::exception& e) {
        c_.w.host.warn("cannot save the screenshot " + file.string() + " (" + e.what() + ")");
        return;
    }
    c_.w.trace("shot " + file.string());
    c_.host.screenshotSaved(file);
    // Where to find it: the folder, the home folder written as ~.
    QString where = QFile::decodeName(QByteArray::fromStdString(folder.string()));
    const QString home = QDir::homePath();
    // The slash in the test keeps a home of /home/ab from matching /home/abc. Only the home part
    // is cut, so the slash stays and follows the tilde.
    if (where.startsWith(home + QLatin1Char('/')))
        where = QLatin1Char('~') + where.mid(home.size());
    c_.notice(
        QCoreApplication::translate("Comforts", "Screenshot saved in %1: %2")
            .arg(where, QFile::decodeName(QByteArray::fromStdString(file.filename().string())))
            .toStdString());
}

Readout Outputs::readout() const {
    Readout r;
    r.backlog = c_.backlog.isOpen();
    r.skip = c_.modes.skipping();
    r.autoMode = c_.modes.autoOn();
    r.hidden = c_.overlay.hidden();
    r.readAloud = readAloud();
    // With the text window hidden only the flags above are told; the text, choices and lookup keep
    // their defaults.
    if (c_.overlay.hidden()) return r;
    if (const auto l = c_.lookUp.shown()) {
        // The word is followed by its dictionary form only if they differ, and the sense is
        // counted from one: "ran" with lemma "run" and sense 1 of 3 gives "ran, run. 2/3: " and
        // then that sense.
        r.lookup = l->word == l->lemma ? l->lemma : l->word + ", " + l->lemma;
        if (!l->reading.empty() && l->reading != l->lemma) r.lookup += " (" + l->reading + ")";
        if (!l->senses.empty())
            r.lookup += ". " + std::to_string(l->sense + 1) + "/" +
                        std::to_string(l->senses.size()) + ": " + l->senses[std::size_t(l->sense)];
    }
    if (c_.backlog.isOpen()) {
        r.text = PlainText(c_.language.backlogText());
        return r;
    }
    if (!c_.inStory()) {
        // The screens' controls, for a player who cannot see the pictures they are.
        const std::vector<FocusTarget> targets = FocusTargets(c_.w);
        r.buttons = !targets.empty();
        for (std::size_t i = 0; i < targets.size(); ++i) {
            r.choices.push_back(SpokenName(c_.w, targets[i]));
            // Pushed together with the name above, so that choices and locked share their indices,
            // which r.focus uses too.
            r.locked.push_back(LockedExtra(c_.w, targets[i]) > 0);
            if (targets[i].name == c_.screens.focus()) r.focus = int(i);
        }
        return r;
    }
    if (c_.choiceShown()) {
        r.choices = {PlainText(c_.language.captionText(0)), PlainText(c_.language.captionText(1))};
        // May be -1, when no caption is focused yet.
        r.focus = c_.overlay.focus();
    } else if (c_.w.Label1.visible) {
        r.text = PlainText(c_.language.pageText());
    }
    return r;
}

} // namespace teien::comforts
