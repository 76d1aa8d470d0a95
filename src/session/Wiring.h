// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
namespace teien {
class Form;
// Connects the window's controls, menus, timers and devices to their handlers.
void Wire(Form& w);
} // namespace teien
