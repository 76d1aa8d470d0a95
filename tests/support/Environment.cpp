// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Before any test: no window system, no sound device, the player's own files in the build
// folder (never the home of whoever runs the tests), and the modules from the build's src/.
// A variable already set is kept, so a run can point elsewhere.
#include <cstdlib>

namespace {
const bool environmentSet = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("XDG_DATA_HOME", TEIEN_TEST_HOME "/data", 0);
    setenv("XDG_CONFIG_HOME", TEIEN_TEST_HOME "/config", 0);
    setenv("XDG_CACHE_HOME", TEIEN_TEST_HOME "/cache", 0);
    setenv("TEIEN_MODULE_DIR", TEIEN_MODULE_BUILT, 0);
    return true;
}();
} // namespace
