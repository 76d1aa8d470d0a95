// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scenario file "datafile" and the page read.
#include <string>

namespace teien {
class Form;

// What a command leaves the reader to do.
enum class Next { Stop, Continue };

// imgAhead_Click: reads pages until a command stops. Every failure on the way ends in
// FileErrorStop. With no scenario file open it does nothing.
void PageRead(Form& w);
// One page: text lines up to the next command, which it carries out.
Next ReadPage(Form& w);
// Opens "datafile" from the game folder afresh (throws GameError naming it).
void OpenScenario(Form& w);
// Closes "datafile" if it is open.
void CloseScenario(Form& w);
enum class Resume {
    AtSavePoint,  // read on from after it
    FromTheStart, // a save made before the story's first save point: at the first line
    NotFound,     // no such save point: nothing read
    Failed        // the file error was reported
};
// Reopens the scenario and resumes after the save point SavePoint. A save point 0 the
// scenario has no line for leaves it at its first line, for the story to start as a new game.
Resume LoadPart(Form& w);
void SaveDeal(Form& w, const std::string& text);

// Moves the open scenario to just after the first line "." + target from the top (a label or
// a scene mark "h N"), exactly as a scan from the top would; when there is none, to its end.
// Throws GameError when no scenario is open.
bool SeekLabel(Form& w, const std::string& target);
// The same for the first line whose text from its second character is key ("p N").
bool SeekSavePoint(Form& w, const std::string& key);

} // namespace teien
