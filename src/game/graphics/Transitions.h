// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three animated transitions from CG N to CG N + 1: started by a scenario command, drawn
// one frame per tick of Timer1 from the two hidden Master surfaces into the picture area.
#include <string>

namespace teien {
class Form;

// Squeeze (21 ticks), shrink (34 ticks) and flip (48 ticks). numberText is N, 1 to 998. Each
// records CGs N and N + 1 as seen, loads them onto the Master surfaces, disables the advance
// arrow and returns; a transition already running is replaced. Throws GameError on a bad
// number, an unwritable record or a missing picture.
void EffectA(Form& w, const std::string& numberText);
void EffectB(Form& w, const std::string& numberText);
void EffectC(Form& w, const std::string& numberText);

// One frame of the running transition, if any; the last one shows the incoming picture whole
// and brings the advance arrow back.
void Timer1_Timer(Form& w);

// Makes Timer1 draw the transitions.
void WireTransitions(Form& w);

} // namespace teien
