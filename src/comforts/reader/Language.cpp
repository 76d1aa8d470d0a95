// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Playing in a translation: the text window, the choices and the backlog drawn from the pack,
// and its pictures in place of the game's. The game itself never sees the difference.
#include "comforts/reader/Language.h"

#include "comforts/PlainText.h"
#include "comforts/reader/Context.h"
#include "game/Form.h"
#include "platform/Sjis.h"
#include "platform/TextFile.h"

namespace teien::comforts {

namespace {
const std::string kOriginal;
} // namespace

Language::Language(Context& c) : c_(c) {
    // The player's own pictures, as the window was made: a translation may redraw them.
    for (const Control* control : c_.w.controls())
        if (control->picturePath == "design")
            designArt_.emplace(control->picture.cacheKey(), control->name);
}

const std::string& Language::language() const {
    return translation_ ? translation_->language() : kOriginal;
}

bool Language::setLanguage(const std::string& language, bool keep) {
    if (language == this->language()) {
        if (keep) c_.host.languageChosen(language);
        return true;
    }
    std::unique_ptr<translation::Translation> next;
    if (!language.empty()) {
        const auto place = std::find_if(packs_.begin(), packs_.end(),
                                        [&](const auto& p) { return p.language == language; });
        if (place == packs_.end()) return false;
        std::string fault;
        auto pack = translation::LoadPack(place->folder, fault);
        if (!pack) {
            c_.w.host.warn("the translation cannot be read: " + fault);
            c_.notice(Translated("This translation cannot be read; the original is shown."));
            return false;
        }
        next = std::make_unique<translation::Translation>(std::move(*pack));
    }
    translation_ = std::move(next);
    showOriginal_ = false;
    c_.w.trace("language " + (language.empty() ? std::string("original") : language));
    c_.w.setPictureSource(this);
    reloadPictures();
    if (keep) c_.host.languageChosen(language);
    return true;
}

std::filesystem::path Language::pictureFor(const std::string& gamePath) const {
    return translation_ ? translation_->picture(gamePath) : std::filesystem::path();
}

// Pictures still as the game loaded them are loaded again, so that the translation's (or the
// original's) show at once; a picture drawn on since stays as it is.
void Language::reloadPictures() {
    for (Control* c : c_.w.controls()) {
        if (c->picturePath.empty() || c->picturePath == "design" ||
            c->picture.cacheKey() != c->pictureKey)
            continue;
        try {
            c_.w.loadPicture(*c, sjis::fromUtf8(c->picturePath));
        } catch (const std::exception&) {
            // It was shown a moment ago; if it is gone now it stays as it was.
        }
    }
}

const std::string* Language::translated(std::size_t offset, const std::string& source) const {
    if (!translation_ || showOriginal_ || lookOriginal_) return nullptr;
    return translation_->find(offset, source);
}

const std::string& Language::pageText() const {
    const std::string* t = translated(c_.story.pageOffset(), c_.w.Label1.caption);
    return t ? *t : c_.w.Label1.caption;
}

std::size_t Language::captionOffset(int index) const {
    // The choice's block: a target, a caption, the other target, the other caption.
    if (!c_.story.scenarioBytes()) return 0;
    LineReader r(c_.story.scenarioBytes());
    r.seek(c_.story.choiceOffset());
    for (int i = 0; i < 1 + 2 * index && !r.atEnd(); ++i)
        r.readLine();
    return r.position();
}

const std::string& Language::captionText(int index) const {
    const std::string& caption = c_.w.lblSel[index].caption;
    const std::string* t = translation_ ? translated(captionOffset(index), caption) : nullptr;
    return t ? *t : caption;
}

const std::string& Language::backlogText() const {
    const BacklogPage& page = c_.backlog.log().shown();
    const std::string* t = translated(page.offset, page.text);
    return t ? *t : page.text;
}

void Language::pushTranslated(std::vector<Control*>& out, Control* c) {
    if (translation_ && c->picturePath == "design") {
        const auto art = designArt_.find(c->picture.cacheKey());
        if (art != designArt_.end()) {
            const auto from = c_.w.designDrawnFrom.find(art->second);
            const QImage& redrawn = translation_->designPicture(
                art->second, from == c_.w.designDrawnFrom.end() ? std::string() : from->second);
            if (!redrawn.isNull()) {
                drawnPictures_.push_back(*c);
                drawnPictures_.back().picture = redrawn;
                drawnPictures_.back().drawnFor = c;
                out.push_back(&drawnPictures_.back());
                return;
            }
        }
    }
    if (translation_ && !showOriginal_ && !lookOriginal_ && c_.inStory()) {
        Control* drawn = nullptr;
        if (c == &c_.w.Label1 && &pageText() != &c_.w.Label1.caption)
            drawn = &(drawnText_ = translation_->drawn(c_.w.Label1, pageText()));
        for (int i = 0; i < 2; ++i)
            if (c == &c_.w.lblSel[i] && c_.choiceShown() && &captionText(i) != &c->caption)
                drawn = &(drawnCaption_[i] = translation_->drawn(*c, captionText(i)));
        if (drawn) {
            out.push_back(drawn);
            return;
        }
    }
    out.push_back(c);
}

Control* Language::drawnBacklog(const Control& text) {
    const std::string& page = backlogText();
    if (&page == &c_.backlog.log().shown().text) return nullptr;
    drawnBacklog_ = translation_->drawn(text, page);
    return &drawnBacklog_;
}

void Language::toggleOriginal() {
    if (c_.settings.originalToggles && translation_) showOriginal_ = !showOriginal_;
}

void Language::holdOriginal(bool held) {
    if (c_.settings.originalToggles) return;
    if (!held)
        showOriginal_ = false;
    else if (translation_)
        showOriginal_ = true;
}

std::optional<std::string> Language::viewText() const {
    if (!translation_ || showOriginal_ || lookOriginal_ || !c_.inStory() || !c_.w.Label1.visible ||
        c_.choiceShown())
        return std::nullopt;
    // The original, where the pack has nothing for the page, is drawn as the game draws it.
    if (&pageText() == &c_.w.Label1.caption) return PlainText(pageText());
    std::string out;
    for (const QString& line : translation_->lines(c_.w.Label1, PlainText(pageText()))) {
        if (!out.empty()) out += '\n';
        out += line.toStdString();
    }
    return out;
}

std::vector<std::pair<int, std::string>> Language::viewCaptions() const {
    std::vector<std::pair<int, std::string>> out;
    if (!translation_ || showOriginal_ || lookOriginal_ || !c_.choiceShown()) return out;
    for (int i = 0; i < 2; ++i)
        if (&captionText(i) != &c_.w.lblSel[i].caption) out.emplace_back(i, captionText(i));
    return out;
}

} // namespace teien::comforts
