// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A translation pack's files beside its text: nothing in it may lead out of it, and its font
// and pictures must be ones the player can use.
#include "check/Checker.h"

#include <filesystem>
#include <vector>

namespace teien::check {

// Every symbolic link in the pack, which the player does not follow, each an error.
void CheckPackLinks(const std::filesystem::path& pack, std::vector<Problem>& out);
// The files named as fonts: each must be a font.
void CheckPackFonts(const std::filesystem::path& pack, std::vector<Problem>& out);
// pictures/: each a picture of the game's, of its size, or one of the player's own by control
// name (pictures/design/), and none too large to be shown.
void CheckPackPictures(const std::filesystem::path& game, const std::filesystem::path& pack,
                       std::vector<Problem>& out);

} // namespace teien::check
