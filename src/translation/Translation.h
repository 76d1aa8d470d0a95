// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A translation pack ready to play: what the text window and the choices draw in its place, in
// which font and how its lines break, and the pictures it replaces.
#include "platform/Control.h"
#include "translation/Pack.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace teien::translation {

class Translation {
  public:
    // Makes the pack's font, if any, known to the window system.
    explicit Translation(Pack pack);
    // Its font is forgotten with it.
    ~Translation();
    Translation(const Translation&) = delete;
    Translation& operator=(const Translation&) = delete;

    const std::string& language() const { return pack_.language; }
    const Pack& pack() const { return pack_; }

    // The translation of the entry at offset whose original is source (as the game shows it:
    // lines ending in CR LF, or one caption); null when the pack has none, it is fuzzy or
    // empty, or it was made for other text: the original is shown then.
    const std::string* find(std::size_t offset, const std::string& source) const;

    // The control drawn instead of original, showing text in the pack's font and line breaks,
    // clear of what the original keeps clear of, in whole lines.
    Control drawn(const Control& original, const std::string& text) const;
    // The lines text breaks into in box, short of what it keeps clear of.
    std::vector<QString> lines(const Control& box, const std::string& text) const;
    // How many of those lines do not fit in the box's height.
    int overflow(const Control& box, const std::string& text) const;

    // The replacement for a game picture ("%GAME%\Data\題名.jpg"), or empty; only a regular
    // file reached through no symbolic link.
    std::filesystem::path picture(const std::string& gamePath) const;
    // The replacement for the player's own picture of a control ("Master(0)", "EndImage"): for
    // one drawn from a game picture (drawnFrom), the pack's replacement of that picture, as every
    // later screen shows it; else pictures/design/NAME.png; a null image when the pack has none.
    const QImage& designPicture(const std::string& controlName,
                                const std::string& drawnFrom = {}) const;

    const std::string& family() const { return family_; }
    bool wordWrap() const { return words_; }

  private:
    QFont font(const Control& box) const;
    Pack pack_;
    std::string family_;
    bool words_ = true;
    bool pictures_ = false;
    int fontId_ = -1;
    mutable std::map<std::string, QImage> design_;
};

// Whether a language is written with spaces between its words.
bool WrittenWithSpaces(const std::string& language);
// The family to draw a language in when its pack brings no font.
std::string FamilyFor(const std::string& language);

} // namespace teien::translation
