// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/extras/Gallery.h"

#include "game/Form.h"
#include "game/graphics/CGRecord.h"
#include "game/playback/Sound.h"
#include "game/screens/ModeSelect.h"
#include "platform/Blit.h"

#include <optional>

namespace teien {

namespace {

// Draws the gallery in pages of sixteen cells, with CGPage holding the number of the first CG on
// the page. Pages are loaded into copies before anything is painted, so a failed load lets the
// caller put CGPage back. Opening reads the seen record first, because the flags in CGOpen decide
// which cells get a thumbnail and which the placeholder. The back button steps from the full-size
// view to the page, then to the title.
constexpr char kThumbnails[] = "\\data\\smallsize\\";
constexpr char kPlaceholder[] = "\\data\\smallsize\\nothing.jpg";
constexpr char kBoxTitle[] = "ヴェルモラ庭園";

using Page = std::array<Control, 16>;

// Shows the number of the page's first CG, not a count of pages: the second page reads 17.
void pageCaption(Form& w) {
    w.Label2.caption = std::to_string(w.st.CGPage) + "枚目";
}

// The thumbnails of page CGPage, loaded into copies of the holders so that a failure leaves
// the holders and the picture area as they were.
std::optional<Page> loadPage(Form& w) {
    Page cells;
    for (int i = 0; i < 16; ++i) {
        cells[i] = w.CGPic[i];
        const int n = w.st.CGPage + i;
        // The range is tested before the flag is read: page 993 runs on to 1008, while CGOpen ends
        // at 999.
        if (n >= 1 && n <= 999 && w.st.CGOpen[n] == True) {
            try {
                w.loadPicture(cells[i], CGPath(n, std::to_string(n), kThumbnails));
                continue;
            } catch (const GameError& e) {
                // A seen CG whose thumbnail fails falls through to the placeholder, so only a
                // failing placeholder gives up the page.
                w.host.warn(std::string(e.what()) + " (the placeholder is shown)");
            }
        }
        try {
            w.loadPicture(cells[i], w.appPath() + kPlaceholder);
        } catch (const GameError& e) {
            w.messageBox(kBoxTitle, e.what());
            return std::nullopt;
        }
    }
    return cells;
}

void drawPage(Form& w, const Page& cells, bool clear) {
    QImage& surface = w.Picture1.surface();
    if (clear) {
        w.trace("cls Picture1");
        surface.fill(QColor::fromRgb(0xFF000000u | w.Picture1.backColor));
    }
    for (int i = 0; i < 16; ++i) {
        Control& holder = w.CGPic[i];
        holder.picture = cells[i].picture;
        holder.picturePath = cells[i].picturePath;
        holder.width = cells[i].width;
        holder.height = cells[i].height;
        // Four cells to a row, each 160 by 120: cell 6 lands at 320, 120. Picture1_Click maps the
        // pointer back with the same layout, so the two must change together.
        bitBlt(surface, 160 * (i % 4), 120 * (i / 4), holder.picture.width(),
               holder.picture.height(), holder.picture, 0, 0);
    }
}

} // namespace

bool CGPageDraw(Form& w, bool clear) {
    auto cells = loadPage(w);
    if (!cells) return false;
    drawPage(w, *cells, clear);
    return true;
}

void OpenGallery(Form& w) {
    auto& st = w.st;
    // Everything that can fail comes before the screen changes, so a fault keeps the title.
    const auto count = st.CGCount;
    const auto seen = st.CGOpen;
    try {
        ReadCGRecord(w);
    } catch (const GameError& e) {
        st.CGCount = count;
        st.CGOpen = seen;
        w.messageBox(kBoxTitle, e.what());
        return;
    }
    const auto page = st.CGPage;
    // loadPage takes its page from CGPage, so this is set before the load and put back if that
    // fails.
    st.CGPage = 1;
    auto cells = loadPage(w);
    if (!cells) {
        st.CGPage = page;
        return;
    }
    st.GalleryMode = True;
    st.SceneMode = st.MusicMode = st.LoadMode = st.TitleMode = st.GameMode = False;
    ModeSelect(w);
    w.Shape1.visible = true;
    w.SystemBack.visible = w.SystemBack.enabled = true;
    st.CGViewing = False;
    drawPage(w, *cells, true);
}

void CGGo_Click(Form& w) {
    auto& st = w.st;
    if (st.CGViewing != False) return;
    // Refuses a page that would start past the last counted CG: with a count of 40, pages start at
    // 1, 17 and 33, but not at 49.
    if (st.CGPage + 16 > st.CGCount || st.CGPage + 16 > kLastGalleryPage) return;
    st.CGPage = static_cast<std::int16_t>(st.CGPage + 16);
    pageCaption(w);
    if (!CGPageDraw(w, true)) {
        st.CGPage = static_cast<std::int16_t>(st.CGPage - 16);
        pageCaption(w);
    }
}

void CGBack_Click(Form& w) {
    auto& st = w.st;
    if (st.CGViewing != False) return;
    // Page 1 has nothing before it but is still drawn again; turn keeps a failed draw from adding
    // back 16 that was never taken off.
    const bool turn = st.CGPage >= 16;
    if (turn) {
        st.CGPage = static_cast<std::int16_t>(st.CGPage - 16);
        pageCaption(w);
    }
    if (!CGPageDraw(w, true) && turn) {
        st.CGPage = static_cast<std::int16_t>(st.CGPage + 16);
        pageCaption(w);
    }
}

void SystemBack_Click(Form& w) {
    auto& st = w.st;
    if (st.AnimeMode == True) {
        w.MMControl1.setCommand("Stop");
        w.MMControl1.setCommand("Close");
    }
    if (st.GalleryMode == True) {
        if (st.CGViewing == True) {
            // Loaded before CGViewing changes, so a failure leaves the full-size view in place.
            auto cells = loadPage(w);
            if (!cells) return;
            st.CGViewing = False;
            w.Shape1.visible = true;
            // The page covers the whole area, so the full-size picture need not be cleared.
            drawPage(w, *cells, false);
        } else if (st.CGViewing == False) {
            // The title theme plays on: the title layout restarts it.
            st.TitleMode = True;
            st.GalleryMode = st.SceneMode = st.MusicMode = st.LoadMode = st.GameMode = False;
            ModeSelect(w);
        }
        return;
    }
    // Only the other extras get here: the gallery has returned above without stopping the music.
    BgmStop(w);
    st.TitleMode = True;
    st.GalleryMode = st.SceneMode = st.MusicMode = st.LoadMode = st.GameMode = st.AnimeMode = False;
    ModeSelect(w);
}

} // namespace teien
