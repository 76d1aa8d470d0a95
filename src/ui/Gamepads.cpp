// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Gamepads.h"

#include "library/UserFolders.h"
#include "media/SdlModule.h"
#include "platform/SmallFile.h"

namespace teien {

namespace {
// The community's list of every known controller is well under a megabyte.
constexpr std::size_t kMappingBytes = 4 * 1024 * 1024;
} // namespace

std::filesystem::path Gamepads::mappingsFile() {
    return library::configDir() / "gamecontrollerdb.txt";
}

// Works in two stages: finds the module's entry point, then calls it with the player's mappings.
// Either stage can fail, and both leave their reason in failure for the one warning at the end.
// warn may be empty.
Gamepads* Gamepads::open(ButtonHandler onButton, Warn warn, QObject* parent) {
    std::string failure;
    // The compiler cannot check this cast: the module's function must match TeienOpenGamepads
    // exactly.
    const auto make =
        reinterpret_cast<TeienOpenGamepads>(media::sdlModuleSymbol("teien_open_gamepads", failure));
    std::string mappings;
    if (make) {
        try {
            mappings = readSmallFile(mappingsFile(), kMappingBytes);
        } catch (const std::system_error& e) {
            // A missing file is the normal case and stays silent. Other read errors are reported,
            // and opening goes on with empty mappings.
            if (e.code() != std::errc::no_such_file_or_directory && warn)
                warn(mappingsFile().string() + ": " + e.code().message() +
                     "; SDL's own mappings are used");
        }
    }
    const Warn mappingsWarn = [warn](const std::string& why) {
        if (warn) warn(mappingsFile().string() + ": " + why);
    };
    Gamepads* pads =
        make ? make(std::move(onButton), mappingsWarn, parent, mappings, failure) : nullptr;
    if (!make) failure = "the SDL module could not be loaded: " + failure;
    if (!pads && warn) warn("no gamepads (" + failure + ")");
    return pads;
}

} // namespace teien
