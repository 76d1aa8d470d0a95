// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// FluidSynth as the player runs it, for the synthesizer module and the benchmarks.
struct _fluid_hashtable_t;

namespace teien::media {

// New settings for the synthesizer as the player runs it; the caller deletes them.
_fluid_hashtable_t* NewSynthSettings();

} // namespace teien::media
