// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Playing in a translation: the text window, the choices and the backlog drawn from the pack,
// and its pictures in place of the game's. The game itself never sees the difference.
#include "game/GameObserver.h"
#include "platform/Control.h"
#include "translation/Packs.h"
#include "translation/Translation.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace teien::comforts {

struct Context;

class Language : public PictureSource {
  public:
    explicit Language(Context& c);

    void setPacks(std::vector<translation::PackPlace> packs) { packs_ = std::move(packs); }
    const std::vector<translation::PackPlace>& packs() const { return packs_; }
    bool setLanguage(const std::string& language, bool keep);
    const std::string& language() const;
    std::filesystem::path pictureFor(const std::string& gamePath) const override;

    // T: the original shown instead, toggled or while held as the settings say.
    void toggleOriginal();
    void holdOriginal(bool held);
    // The look-up shows the original while it steps through the words.
    void lookOriginal(bool on) { lookOriginal_ = on && translation_; }
    // Whether the text drawn is the game's own: no translation, or the original shown.
    bool drawsOriginal() const { return !translation_ || showOriginal_ || lookOriginal_; }

    // The page, a choice caption and the backlog page as drawn: translated where they can be.
    const std::string& pageText() const;
    const std::string& captionText(int index) const;
    const std::string& backlogText() const;
    std::optional<std::string> viewText() const;
    std::vector<std::pair<int, std::string>> viewCaptions() const;

    // Painting: the control as drawn in the language (the window's own where it is the same),
    // the backlog's text control drawn translated or null, and a fresh start for each paint.
    void pushTranslated(std::vector<Control*>& out, Control* c);
    Control* drawnBacklog(const Control& text);
    void startPaint() { drawnPictures_.clear(); }

  private:
    const std::string* translated(std::size_t offset, const std::string& source) const;
    std::size_t captionOffset(int index) const;
    void reloadPictures();

    Context& c_;
    std::vector<translation::PackPlace> packs_;
    std::unique_ptr<translation::Translation> translation_; // null: the original
    bool showOriginal_ = false;                             // T held or toggled on
    bool lookOriginal_ = false;
    Control drawnText_, drawnCaption_[2], drawnBacklog_;
    std::map<qint64, std::string> designArt_; // the player's own pictures, by cache key
    std::deque<Control> drawnPictures_;
};

} // namespace teien::comforts
