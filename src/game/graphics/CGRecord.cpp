// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/graphics/CGRecord.h"

#include "game/Form.h"
#include "game/Number.h"

namespace teien {

namespace {
// Keeps the seen flags of the CGs in CGOpen and CGCount and mirrors them to disk. CGLoad shows the
// usual path: check the number, mark it, write the whole record, then load the picture. The
// transitions use the same marking, writing and path building for their two pictures.
const char* kRecord = "\\cgmode.dat";
}

// With CGCount 2 and only CG 1 seen, the lines are 2, #TRUE#, #FALSE#. A count of zero or less
// gives the count line alone.
std::string CGRecordBytes(const GameState& st) {
    std::string out = std::to_string(st.CGCount) + "\r\n";
    for (int k = 1; k <= st.CGCount && k <= 999; ++k)
        out += st.CGOpen[k] == True ? "#TRUE#\r\n" : "#FALSE#\r\n";
    return out;
}

void WriteCGRecord(Form& w) {
    w.writeRecord(w.appPath() + kRecord, CGRecordBytes(w.st));
}

void ReadCGRecord(Form& w) {
    FieldReader in(w.readGameFile(w.appPath() + kRecord));
    try {
        w.st.CGCount = static_cast<std::int16_t>(in.readNumber(-32768, 32767));
        // Entries beyond the array cannot be kept; they are ignored.
        const int count = std::min<int>(w.st.CGCount, 999);
        // A file that says 1200 gives 999 flags, and the next write says 999 too.
        if (w.st.CGCount > 999) w.st.CGCount = 999;
        for (int k = 1; k <= count; ++k)
            w.st.CGOpen[k] = in.readFlag() ? True : False;
    } catch (const ReadError& e) {
        throw GameError("cgmode.dat: " + std::string(e.what()));
    }
}

// Value 7 with text "7" ends in 007.jpg; the text is not reformatted, so zeros already in it are
// kept.
std::string CGPath(int n, const std::string& numberText, const char* folder) {
    const char* pad = n >= 100 ? "" : n >= 10 ? "0" : "00";
    return std::string(GameFolder::kRoot) + folder + pad + numberText + ".jpg";
}

// n indexes CGOpen before any limit is applied, so callers check it against 1 to 999 first.
void MarkCGSeen(Form& w, int n) {
    w.st.CGOpen[n] = True;
    if (n > w.st.CGCount) w.st.CGCount = static_cast<std::int16_t>(std::min(n, 999));
}

void CGLoad(Form& w, const std::string& numberText) {
    const int n = static_cast<int>(NumberArg(numberText, 1, 999));
    MarkCGSeen(w, n);
    WriteCGRecord(w);
    w.loadPicture(w.Picture1, CGPath(n, numberText));
}

} // namespace teien
