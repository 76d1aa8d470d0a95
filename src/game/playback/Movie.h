// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Videos in the picture area through the multimedia control.
#include <string>

namespace teien {
class Form;

// Opens and plays a video; path is the game path of the file.
void PlayVideo(Form& w, const std::string& path);
// The scenario's video: the program's folder, a backslash and the name.
void AVILoad(Form& w, const std::string& name);
// Restarts a looping video whenever it has stopped.
void Timer3_Timer(Form& w);

} // namespace teien
