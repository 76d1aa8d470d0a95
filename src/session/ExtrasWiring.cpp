// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/ExtrasWiring.h"

#include "game/AboutForm.h"
#include "game/Form.h"
#include "game/VersionMenu.h"
#include "game/extras/CGViewer.h"
#include "game/extras/Gallery.h"
#include "game/extras/Rooms.h"

namespace teien {

// The handlers capture w by reference and are stored in w itself. Assigning one replaces what that
// control had before; the key handler alone is chained.
void WireExtras(Form& w) {
    w.onMove[&w.Picture1] = [&w](int x, int y) { Picture1_MouseMove(w, x, y); };
    w.onClick[&w.Picture1] = [&w] { Picture1_Click(w); };
    // The frame is a shape: the pointer over it is over the picture area.
    w.onMove[&w.Shape1] = [&w](int x, int y) {
        // Shape1 reports positions from its own corner: with left 100, x 5 becomes 105.
        Picture1_MouseMove(w, x + w.Shape1.left, y + w.Shape1.top);
    };
    w.onClick[&w.Shape1] = [&w] { Picture1_Click(w); };
    w.onClick[&w.CGGo] = [&w] { CGGo_Click(w); };
    w.onClick[&w.CGBack] = [&w] { CGBack_Click(w); };
    w.onClick[&w.SystemBack] = [&w] { SystemBack_Click(w); };
    w.onClick[&w.MusicGo] = [&w] { MusicGo_Click(w); };
    w.onClick[&w.MusicBack] = [&w] { MusicBack_Click(w); };
    w.onClick[&w.MusicPlay] = [&w] { MusicPlay_Click(w); };
    w.onClick[&w.MusicStop] = [&w] { MusicStop_Click(w); };

    w.onMenu[&w.VerData] = [&w] { VerData_Click(w); };
    // Copied before onKey is replaced, since the new handler calls it. AboutKey() goes first, and
    // a key it takes goes no further; previous may be empty.
    auto previous = w.onKey;
    w.onKey = [&w, previous](const std::string& key) {
        if (AboutKey(w, key)) return;
        if (previous) previous(key);
    };
}

} // namespace teien
