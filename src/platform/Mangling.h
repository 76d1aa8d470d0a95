// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bytes other tools leave on disk for a CP932 file name. Each mangling is a forward map from
// the game's name to the disk's, so a lossy one (unzip folds several bytes into "+") still
// matches; two names that mangle alike are told apart only by whoever asks.
#include <string>
#include <string_view>
#include <vector>

namespace teien::mangling {

enum class Kind {
    // Debian's unzip on a ZIP entry made on MS-DOS or Windows without the UTF-8 flag: each byte
    // through a DOS code page to Latin-1 table that folds box drawing into "+", "-" and "¦" and
    // drops what becomes 0xFF. 0x5C stays in the name when the entry's path holds a "/".
    Unzip,
    // The same for an entry without "/", where unzip takes every 0x5C for a folder separator.
    UnzipSplit,
    // Each byte a CP437 character written as UTF-8 (Python's zipfile); 0x5C stays in the name.
    Cp437,
    // Each byte a Windows-1252 character written as UTF-8, undefined bytes as U+0080..U+009F
    // (unar, when it guesses the encoding from a few short names); 0x5C separates folders.
    Cp1252,
    // lhasa on a level-0/1 LZH header that holds the whole path: every 0x5C a folder separator.
    LhasaSplit,
    // lhasa on a level-1 header whose folders are in an extended header: only the name's part
    // after its last 0x5C is kept.
    LhasaTail,
    // lhasa on a header made on MS-DOS whose path has no byte a-z: every byte A-Z lowered, the
    // second bytes of characters among them; alone (level 2) or with the above.
    LhasaLowered,
    LhasaSplitLowered,
    LhasaTailLowered,
};

// One mangled form of a name component.
struct Form {
    Kind kind;
    std::string bytes; // as on disk, "/" where the tool made a folder of the name's start
    // One flag a byte: the byte is an ASCII letter of the game's name, compared without case.
    std::vector<bool> foldable;
};

inline constexpr Kind kKinds[] = {
    Kind::Unzip,        Kind::UnzipSplit,        Kind::Cp437,
    Kind::Cp1252,       Kind::LhasaSplit,        Kind::LhasaTail,
    Kind::LhasaLowered, Kind::LhasaSplitLowered, Kind::LhasaTailLowered};

// What one tool leaves on disk for a CP932 name component.
Form formOf(Kind kind, std::string_view component);

// The forms of a CP932 name component that differ from the component itself, each once, in the
// order of Kind; the lowered ones only for a name without a byte a-z, as lhasa decides.
std::vector<Form> forms(std::string_view component);

// Whether the disk name equals the part of the form between "/"s that starts at byte `at` and
// runs for name.size() bytes.
bool matchesAt(const Form& form, std::size_t at, std::string_view name);

// The kind of tool that leaves this mangling: "an unzip tool", "an LZH tool", "an archive tool".
const char* toolOf(Kind kind);

// A name's bytes as a message shows them: UTF-8 where valid, "\xHH" for each other byte and for
// a backslash, which a path shown with "\" between folders would hide.
std::string shownBytes(std::string_view bytes);

} // namespace teien::mangling
