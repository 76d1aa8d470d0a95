// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The audio libraries print their own diagnostics on the terminal. Teien says what matters in
// its own words, so their chatter is kept off it. (FluidSynth's is kept off by the synthesizer
// module.)
namespace teien::media {

// Keeps libasound, which SDL's ALSA driver loads, from printing "ALSA lib ..." lines while it
// looks for a device: SDL's own error, which Teien reports, still says why none opened.
void quietAlsa();

} // namespace teien::media
