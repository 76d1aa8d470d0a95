// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `teien FILE` with an archive: the import with a small progress window before the game plays.
#include <filesystem>

namespace teien {

// Imports the archive on a worker thread while a progress window shows the files and bytes
// written; refused entries and a failure are shown in one message box each. The game's folder,
// or empty when the import failed. Call before the application's event loop runs.
std::filesystem::path importWithProgressWindow(const std::filesystem::path& archive);

} // namespace teien
