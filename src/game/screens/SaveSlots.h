// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDateTime>
#include <cstdint>
#include <optional>
#include <string>

namespace teien {
class Form;
// The bytes of a save file for a save point.
std::string SaveBytes(int savePoint);
// "セーブ１" to "セーブ６". A save that cannot be written is reported; the game goes on.
void SaveSlot(Form& w, int slot);
// The save point in slot 1 to 6, or nothing when the slot holds no save.
std::optional<std::int16_t> ReadSlot(Form& w, int slot);

// What a slot holds, for a list of saves, found without loading it.
struct SlotInfo {
    bool present = false;
    std::int16_t savePoint = 0;
    QDateTime date;     // the file's modification time
    bool found = false; // the scenario has the save point (or the story starts afresh)
    std::string line;   // the first text line where loading resumes (UTF-8)
};
SlotInfo DescribeSlot(Form& w, int slot);
} // namespace teien
