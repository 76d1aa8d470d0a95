// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "comforts/ScreenFocus.h"

#include "game/Form.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdlib>

namespace teien::comforts {

namespace {

// Works out which places on a screen outside the story can take the focus, where an arrow leads
// from one to the next, and how each is spoken. The list is built afresh from the form on each
// call, and nothing here keeps state: the caller holds the focused name and finds its index again
// before asking for the next target. The picture grid has no control of its own for a click on a
// cell, so cells of this size are laid over the picture area by arithmetic, four to a row.
constexpr int kCellWidth = 160, kCellHeight = 120;

bool galleryGrid(const Form& w) {
    return w.st.GalleryMode == True && w.st.CGViewing == False;
}

FocusTarget targetOf(const Control& c) {
    return {c.name, c.absLeft(), c.absTop(), c.width, c.height, false};
}

QString tr(const char* text) {
    return QCoreApplication::translate("Comforts", text);
}

} // namespace

std::vector<FocusTarget> FocusTargets(const Form& w) {
    std::vector<FocusTarget> out;
    const GameState& st = w.st;
    // A story has GameMode set without TitleMode; with both set the screen still counts as the
    // title and gets its targets.
    if (w.ended() || st.Loading == True || (st.GameMode == True && st.TitleMode != True))
        return out;
    if (galleryGrid(w)) {
        // Cell 6 is column 2, row 1: 320 to the right of the picture area's corner and 120 down.
        for (int i = 0; i < 16; ++i) {
            const int n = st.CGPage + i;
            // CG numbers run from 1 to 999, so a page can end early: with CGPage at 993 only cells
            // 0 to 6 become targets.
            if (n < 1 || n > 999) continue;
            out.push_back({w.CGPic[i].name, w.Picture1.innerLeft() + kCellWidth * (i % 4),
                           w.Picture1.innerTop() + kCellHeight * (i / 4), kCellWidth, kCellHeight,
                           true});
        }
    }
    for (Control* c : w.controls()) {
        // The picture area and its frame are reached through the gallery's cells.
        if (c == &w.Picture1 || c == &w.Shape1 || !w.onClick.count(c)) continue;
        if (!c->visible || !c->enabled || (c->parent && !c->parent->visible)) continue;
        const FocusTarget t = targetOf(*c);
        // Covered where it would be clicked: not a control the player can reach.
        if (w.hitTest(t.centreX(), t.centreY()) != c) continue;
        out.push_back(t);
    }
    // NextTarget() depends on this order, both for its first target and for its step to a
    // neighbour. Tops are compared exactly, so a control one pixel higher comes first even when it
    // is further right.
    std::stable_sort(out.begin(), out.end(), [](const FocusTarget& a, const FocusTarget& b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    return out;
}

// One digit a flag, in a fixed order. CGViewing has to stay last: Reader::screenChanged() reads
// the last digit to tell whether the viewer was open. The gallery with a picture open and no other
// flag set gives "00010001".
std::string ScreenKey(const Form& w) {
    const GameState& st = w.st;
    std::string key;
    for (auto flag : {st.TitleMode, st.GameMode, st.LoadMode, st.GalleryMode, st.SceneMode,
                      st.MusicMode, st.AnimeMode, st.CGViewing})
        key += flag == True ? '1' : '0';
    return key;
}

const Control* BackControl(const Form& w) {
    const GameState& st = w.st;
    const Control* back = nullptr;
    if (st.TitleMode == True || st.GameMode == True) return nullptr;
    if (st.LoadMode == True)
        back = &w.EndImage; // the load screen's seventh button reads "back"
    else if (st.GalleryMode == True || st.SceneMode == True || st.MusicMode == True ||
             st.AnimeMode == True)
        back = &w.SystemBack;
    return back && back->visible && back->enabled ? back : nullptr;
}

// Measures between centres: "along" is the distance in the arrow's direction, "across" the
// distance to the side. Going right from (100, 100), a target at (200, 100) scores 100 and one at
// (140, 130) scores 40 + 3 × 30 = 130, so the farther but straight one wins.
int NextTarget(const std::vector<FocusTarget>& targets, int from, Direction d) {
    const int n = int(targets.size());
    if (n == 0) return -1;
    if (from < 0 || from >= n) return 0;
    const FocusTarget& a = targets[from];
    int best = -1;
    long bestScore = 0;
    for (int i = 0; i < n; ++i) {
        if (i == from) continue;
        const int dx = targets[i].centreX() - a.centreX();
        const int dy = targets[i].centreY() - a.centreY();
        int along = 0, across = 0;
        switch (d) {
        case Direction::Left:
            along = -dx, across = dy;
            break;
        case Direction::Right:
            along = dx, across = dy;
            break;
        case Direction::Up:
            along = -dy, across = dx;
            break;
        case Direction::Down:
            along = dy, across = dx;
            break;
        }
        // Drops what lies behind or exactly level, which the arrow does not point to.
        if (along <= 0) continue;
        // Straight on counts for more than off to the side.
        const long score = along + 3L * std::abs(across);
        // Equal scores keep the one found first, which is the earlier in reading order.
        if (best < 0 || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    if (best >= 0) return best;
    // Nothing lies that way, so step in reading order: Right from index 2 of 5 gives 3. At index 4
    // the clamp gives 4 again, which moveScreenFocus() takes as no move.
    const bool forward = d == Direction::Right || d == Direction::Down;
    return std::clamp(from + (forward ? 1 : -1), 0, n - 1);
}

int LockedExtra(const Form& w, const FocusTarget& t) {
    // On the load screen the same buttons stand for save slots, so they are not locked extras
    // there.
    if (w.st.TitleMode != True || w.st.LoadMode == True || t.cell) return 0;
    static const char* const extras[] = {"CGImage", "SceneImage", "MusicImage", "AnimeImage"};
    // ExtraOpen is used from 1 on: MusicImage, at index 2, looks at ExtraOpen[3] and gives 3 while
    // locked.
    for (int i = 0; i < 4; ++i)
        if (t.name == extras[i]) return w.st.ExtraOpen[i + 1] == 1 ? 0 : i + 1;
    return 0;
}

std::string SpokenName(const Form& w, const FocusTarget& t) {
    const GameState& st = w.st;
    if (t.cell) {
        // In "CGPic(3)" the number starts after the bracket and atoi stops at the closing one.
        // Cell 3 with CGPage at 17 is CG 20.
        const int cell = std::atoi(t.name.c_str() + t.name.find('(') + 1);
        const int n = st.CGPage + cell;
        const bool seen = n >= 1 && n <= 999 && st.CGOpen[n] == True;
        return (seen ? tr("CG %1") : tr("CG %1 (not seen yet)")).arg(n).toStdString();
    }
    static const std::pair<const char*, const char*> names[] = {
        {"NewGameImage", QT_TRANSLATE_NOOP("Comforts", "New game")},
        {"LoadGameImage", QT_TRANSLATE_NOOP("Comforts", "Load game")},
        {"CGImage", QT_TRANSLATE_NOOP("Comforts", "CG mode")},
        {"SceneImage", QT_TRANSLATE_NOOP("Comforts", "Scene replay")},
        {"MusicImage", QT_TRANSLATE_NOOP("Comforts", "Music room")},
        {"AnimeImage", QT_TRANSLATE_NOOP("Comforts", "Animation room")},
        {"EndImage", QT_TRANSLATE_NOOP("Comforts", "Quit")},
        {"SystemBack", QT_TRANSLATE_NOOP("Comforts", "Back")},
        {"CGGo", QT_TRANSLATE_NOOP("Comforts", "Next page")},
        {"CGBack", QT_TRANSLATE_NOOP("Comforts", "Previous page")},
        {"MusicGo", QT_TRANSLATE_NOOP("Comforts", "Next")},
        {"MusicBack", QT_TRANSLATE_NOOP("Comforts", "Previous")},
        {"MusicPlay", QT_TRANSLATE_NOOP("Comforts", "Play")},
        {"MusicStop", QT_TRANSLATE_NOOP("Comforts", "Stop")},
    };
    if (LockedExtra(w, t) > 0) return tr("??? (locked)").toStdString();
    // Has to come before the general names, which would call the first slot "New game" and the way
    // back "Quit".
    if (st.LoadMode == True) {
        // On the load screen the title's buttons are the six slotButtons and the way back.
        static const char* const slotButtons[] = {"NewGameImage", "LoadGameImage", "CGImage",
                                                  "SceneImage",   "MusicImage",    "AnimeImage"};
        for (int i = 0; i < 6; ++i)
            if (t.name == slotButtons[i]) return tr("Slot %1").arg(i + 1).toStdString();
        if (t.name == "EndImage") return tr("Back").toStdString();
    }
    for (const auto& [control, name] : names)
        if (t.name == control) return tr(name).toStdString();
    // A control missing from the table is still announced, by its design name.
    return t.name;
}

} // namespace teien::comforts
