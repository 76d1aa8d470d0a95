// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
namespace teien {
class Form;
// The opening: the disclaimer at the first tick, the first title screen at the third.
void Timer2_Timer(Form& w);
// Reads "cgmode.dat" and "endlist.dat" for the title. A missing record counts as nothing seen;
// a malformed one is reported, kept beside as ".bad", and counts as empty.
void ReadProgressRecords(Form& w);
} // namespace teien
