// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The CG gallery: pages of sixteen thumbnails, the page buttons and the back button that all
// four extras share.
namespace teien {
class Form;

// The first page that can be shown last: its cells reach 1008, past the last CG.
constexpr int kLastGalleryPage = 993;

// CGImage_Click once the gallery is unlocked. A record or placeholder that cannot be read is
// reported and the title screen stays.
void OpenGallery(Form& w);
// Loads the thumbnails of the page CGPage and paints them; clear empties the picture area
// first. A placeholder that cannot be read is reported and nothing changes: false.
bool CGPageDraw(Form& w, bool clear);
void CGGo_Click(Form& w);
void CGBack_Click(Form& w);
void SystemBack_Click(Form& w);

} // namespace teien
