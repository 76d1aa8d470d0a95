// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The temporary files every file of ours is written through before it is renamed into place.
#include <filesystem>

namespace teien {

// A temporary file of our own beside file, open for reading and writing: a fresh random name,
// created exclusively, so that a link or a leftover planted under any name we might pick is
// never written through. -1 with errno set when none can be made.
int createTemporary(const std::filesystem::path& file, std::filesystem::path& tmp);

// Removes the temporary files beside file left by writers that were killed before they
// renamed them.
void removeLeftovers(const std::filesystem::path& file);

} // namespace teien
