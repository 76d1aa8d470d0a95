// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

namespace teien {
class Form;

// The end of every failure on the road of a page read: the "ファイルエラー" box, the scenario
// file closed, the program ended at once.
[[noreturn]] void FileErrorStop(Form& w, const std::string& description);

} // namespace teien
