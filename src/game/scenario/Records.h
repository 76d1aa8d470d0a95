// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ending record "endlist.dat", the scene list "Scenelist.dat" and the marks that use them.
#include <string>

namespace teien {
class Form;

std::string EndListBytes(const Form& w);
// Reads "endlist.dat" into ExtraCount and ExtraOpen; a count above 4 is clamped and the
// entries beyond it ignored. Throws GameError naming the file and the fault.
void ReadEndList(Form& w);
// ".f": unlocks extra 1 to 4 and rewrites "endlist.dat".
void Finish(Form& w, const std::string& text);
// Reads "Scenelist.dat" into SceneCount and SceneTitles (GameError naming the file).
void ReadSceneList(Form& w);
// ".h" during a replay: true when this mark ended the replay.
bool Check(Form& w, const std::string& text);

} // namespace teien
