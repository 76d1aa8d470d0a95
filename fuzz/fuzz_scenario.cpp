// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The page reader and the dispatcher over any scenario bytes: a new game, then clicks on the
// arrow and on the choices, with the timers ticking between them. The program may end with a
// message; it may not crash or hang.
#include "FuzzSupport.h"

#include "game/screens/NewGame.h"

#include <cstdint>
#include <string>

using namespace teien;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::put("datafile", std::string(reinterpret_cast<const char*>(data), size));
    fuzz::Game game;
    Form& w = game.form;
    w.dispatch([&] { NewGameFromTitle(w); });
    // The choice clicked at each step follows the input's bytes, so both branches are taken.
    // Frames are bounded over the whole input: a story of nothing but transitions would
    // otherwise spend the time limit drawing them under the sanitizers.
    int frames = 400;
    for (int step = 0; step < 64 && !w.ended(); ++step) {
        // Only timers that would act are ticked, as the real window does, and the wait ends once
        // none would: ticking idle timers under the sanitizers only spends the time budget.
        for (int t = 0; t < 40 && !w.ended(); ++t) { // long enough for a transition to end
            const bool effect = w.Timer1.enabled && !w.tickIsIdle(w.Timer1);
            const bool video = w.Timer3.enabled;
            if ((!effect && !video) || --frames < 0) break;
            game.host.clock += 50;
            if (effect) w.tick(w.Timer1);
            if (video && t % 2 == 0 && !w.ended()) w.tick(w.Timer3);
        }
        const int pick = size ? data[step % size] & 1 : 0;
        Control* target = nullptr;
        if (w.imgAhead.visible && w.imgAhead.enabled)
            target = &w.imgAhead;
        else if (w.lblSel[pick].visible && w.lblSel[pick].enabled)
            target = &w.lblSel[pick];
        else if (w.imgSel[pick].visible && w.imgSel[pick].enabled)
            target = &w.imgSel[pick];
        if (!target) break;
        auto it = w.onClick.find(target);
        if (it == w.onClick.end()) break;
        w.dispatch(it->second);
    }
    // Saving and loading on whatever state the story left.
    if (!w.ended()) {
        if (MenuItem* save = w.menuItem("システム/セーブ/セーブ１")) w.chooseMenu(*save);
    }
    fuzz::resetRecords();
    return 0;
}
