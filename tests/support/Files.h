// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small file helpers for tests that look at folders outside a TempGame.
#include <filesystem>
#include <string>

namespace teien::test {

// The whole file; empty when it cannot be read.
std::string readFile(const std::filesystem::path& file);
// The path in single quotes, for a shell command.
std::string shellQuoted(const std::filesystem::path& path);

} // namespace teien::test
