// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/screens/TitleArt.h"

#include "game/Form.h"

#include <climits>
#include <system_error>

namespace teien {

namespace {

// Puts the game's own bitmaps on the title buttons. DrawTitleButtonsFromGame goes through a table
// of pictures and buttons, and gamePicture finds, reads and decodes each file. A file that is
// absent, unreadable or no image comes back as a null QImage, and the buttons of that entry then
// keep the picture they had.
QImage gamePicture(const Form& w, const std::string& gamePath) {
    const std::filesystem::path file = w.folder.find(gamePath);
    if (file.empty()) return {};
    try {
        const std::string bytes = readFileBytes(file);
        // fromData takes the length as an int, so a larger size is held at INT_MAX instead of
        // wrapping to a negative one.
        return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                                int(std::min<std::size_t>(bytes.size(), INT_MAX)))
            .convertToFormat(QImage::Format_RGB32);
    } catch (const std::system_error&) {
        return {};
    }
}

} // namespace

void DrawTitleButtonsFromGame(Form& w) {
    const struct {
        std::vector<Control*> buttons;
        const char* picture;
    } drawn[] = {
        {{&w.NewGameImage}, "\\Data\\NewGame.bmp"},
        {{&w.LoadGameImage}, "\\Data\\loadGame.bmp"},
        {{&w.EndImage}, "\\Data\\End.bmp"},
        {{&w.CGImage, &w.SceneImage, &w.MusicImage, &w.AnimeImage}, "\\Data\\hatena.bmp"},
    };
    // Each file is read and decoded once, even where several buttons share it.
    for (const auto& d : drawn) {
        const std::string gamePath = w.appPath() + d.picture;
        const QImage picture = gamePicture(w, gamePath);
        if (picture.isNull()) continue;
        for (Control* c : d.buttons) {
            // Each its own copy: a translation tells the design pictures apart by their keys.
            c->picture = picture.copy();
            c->picturePath = "design";
            w.designDrawnFrom[c->name] = gamePath;
        }
    }
}

} // namespace teien
