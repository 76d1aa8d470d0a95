// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Playing in a translation: the text window, the choices and the backlog drawn from the pack,
// and its pictures in place of the game's. The game itself never sees the difference.
#include "app/Window.h"
#include "comforts/PlainText.h"
#include "comforts/Reader.h"
#include "platform/Sjis.h"
#include "platform/TextReader.h"

namespace teien::comforts {

namespace {
const std::string kOriginal;
} // namespace

const std::string& Reader::language() const {
    return translation_ ? translation_->language() : kOriginal;
}

bool Reader::setLanguage(const std::string& language, bool keep) {
    if (language == this->language()) {
        if (keep) host_.languageChosen(language);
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
            w_.host.warn("the translation cannot be read: " + fault);
            notice(Translated("This translation cannot be read; the original is shown."));
            return false;
        }
        next = std::make_unique<translation::Translation>(std::move(*pack));
    }
    translation_ = std::move(next);
    showOriginal_ = false;
    w_.trace("language " + (language.empty() ? std::string("original") : language));
    w_.setPictureSource(this);
    reloadPictures();
    if (keep) host_.languageChosen(language);
    return true;
}

std::filesystem::path Reader::pictureFor(const std::string& gamePath) const {
    return translation_ ? translation_->picture(gamePath) : std::filesystem::path();
}

// Pictures still as the game loaded them are loaded again, so that the translation's (or the
// original's) show at once; a picture drawn on since stays as it is.
void Reader::reloadPictures() {
    for (Control* c : w_.controls()) {
        if (c->picturePath.empty() || c->picturePath == "design" ||
            c->picture.cacheKey() != c->pictureKey)
            continue;
        try {
            w_.loadPicture(*c, sjis::fromUtf8(c->picturePath));
        } catch (const std::exception&) {
            // It was shown a moment ago; if it is gone now it stays as it was.
        }
    }
}

const std::string* Reader::translated(std::size_t offset, const std::string& source) const {
    if (!translation_ || showOriginal_) return nullptr;
    return translation_->find(offset, source);
}

const std::string& Reader::pageText() const {
    const std::string* t = translated(pageOffset_, w_.Label1.caption);
    return t ? *t : w_.Label1.caption;
}

std::size_t Reader::captionOffset(int index) const {
    // The choice's block: a target, a caption, the other target, the other caption.
    if (!scenarioBytes_) return 0;
    LineReader r(scenarioBytes_);
    r.seek(choiceOffset_);
    for (int i = 0; i < 1 + 2 * index && !r.atEnd(); ++i)
        r.readLine();
    return r.position();
}

const std::string& Reader::captionText(int index) const {
    const std::string& caption = w_.lblSel[index].caption;
    const std::string* t = translation_ ? translated(captionOffset(index), caption) : nullptr;
    return t ? *t : caption;
}

const std::string& Reader::backlogText() const {
    const BacklogPage& page = backlog_.shown();
    const std::string* t = translated(page.offset, page.text);
    return t ? *t : page.text;
}

void Reader::pushTranslated(std::vector<Control*>& out, Control* c) {
    if (translation_ && c->picturePath == "design") {
        const auto art = designArt_.find(c->picture.cacheKey());
        if (art != designArt_.end()) {
            const auto from = w_.designDrawnFrom.find(art->second);
            const QImage& redrawn = translation_->designPicture(
                art->second, from == w_.designDrawnFrom.end() ? std::string() : from->second);
            if (!redrawn.isNull()) {
                drawnPictures_.push_back(*c);
                drawnPictures_.back().picture = redrawn;
                drawnPictures_.back().drawnFor = c;
                out.push_back(&drawnPictures_.back());
                return;
            }
        }
    }
    if (translation_ && !showOriginal_ && story()) {
        Control* drawn = nullptr;
        if (c == &w_.Label1 && &pageText() != &w_.Label1.caption)
            drawn = &(drawnText_ = translation_->drawn(w_.Label1, pageText()));
        for (int i = 0; i < 2; ++i)
            if (c == &w_.lblSel[i] && choiceShown() && &captionText(i) != &c->caption)
                drawn = &(drawnCaption_[i] = translation_->drawn(*c, captionText(i)));
        if (drawn) {
            out.push_back(drawn);
            return;
        }
    }
    out.push_back(c);
}

std::optional<std::string> Reader::viewText() const {
    if (!translation_ || showOriginal_ || !story() || !w_.Label1.visible || choiceShown())
        return std::nullopt;
    // The original, where the pack has nothing for the page, is drawn as the game draws it.
    if (&pageText() == &w_.Label1.caption) return PlainText(pageText());
    std::string out;
    for (const QString& line : translation_->lines(w_.Label1, PlainText(pageText()))) {
        if (!out.empty()) out += '\n';
        out += line.toStdString();
    }
    return out;
}

std::vector<std::pair<int, std::string>> Reader::viewCaptions() const {
    std::vector<std::pair<int, std::string>> out;
    if (!translation_ || showOriginal_ || !choiceShown()) return out;
    for (int i = 0; i < 2; ++i)
        if (&captionText(i) != &w_.lblSel[i].caption) out.emplace_back(i, captionText(i));
    return out;
}

} // namespace teien::comforts
