// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
namespace teien {
class Form;

// The gallery's pointer and page buttons, the shared back button, the room images, and the
// version dialog's menu command and keys.
void WireExtras(Form& w);

} // namespace teien
