// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record of seen CGs, "cgmode.dat", and the names of numbered pictures.
#include <string>

namespace teien {
class Form;
struct GameState;

// The file's bytes: the count line, then flags 1 to CGCount.
std::string CGRecordBytes(const GameState& st);
// Rewrites "cgmode.dat" whole; throws GameError naming the file when it cannot.
void WriteCGRecord(Form& w);
// Reads "cgmode.dat" into CGCount and CGOpen; throws GameError naming the file and the fault.
void ReadCGRecord(Form& w);
// The numbered picture: the prefix is chosen by the value n, the number written as text.
std::string CGPath(int n, const std::string& numberText, const char* folder = "\\data\\");
// Marks CG n seen. A flag above CGCount would be lost at the next start, so the count grows to
// cover it (999 at most).
void MarkCGSeen(Form& w, int n);
// Shows CG numberText in the picture area and records it as seen.
void CGLoad(Form& w, const std::string& numberText);

} // namespace teien
