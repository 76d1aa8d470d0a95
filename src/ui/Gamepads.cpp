// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Gamepads.h"

#include "platform/media/SdlModule.h"

namespace teien {

Gamepads* Gamepads::open(ButtonHandler onButton, Warn warn, QObject* parent) {
    std::string failure;
    const auto make =
        reinterpret_cast<TeienOpenGamepads>(media::sdlModuleSymbol("teien_open_gamepads", failure));
    Gamepads* pads = make ? make(std::move(onButton), warn, parent, failure) : nullptr;
    if (!make) failure = "the SDL module could not be loaded: " + failure;
    if (!pads && warn) warn("no gamepads (" + failure + ")");
    return pads;
}

} // namespace teien
