// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/screens/SaveSlots.h"

#include "game/Form.h"
#include "game/scenario/ScenarioIndex.h"
#include "platform/Sjis.h"

#include <chrono>
#include <cstdlib>

namespace teien {

// Writes a save point to a numbered slot file, reads it back and gathers what can be shown about a
// slot. A slot holds just one number, a sign or space followed by the digits, so 12 is stored as "
// 12 " and a line end. ReadSlot is the one way back in, and DescribeSlot builds on it, then looks
// the save point up in the scenario's index to find the text where a load would resume.
std::string SaveBytes(int savePoint) {
    return std::string(savePoint < 0 ? "-" : " ") + std::to_string(std::abs(savePoint)) + " \r\n";
}

void SaveSlot(Form& w, int slot) {
    try {
        w.writeRecord(w.appPath() + "\\save" + std::to_string(slot) + ".dat",
                      SaveBytes(w.st.SavePoint));
    } catch (const GameError& e) {
        w.messageBox("ヴェルモラ庭園", e.what());
    }
}

namespace {
std::string slotPath(const Form& w, int slot) {
    return w.appPath() + "\\save" + std::to_string(slot) + ".dat";
}

// The first text line a load would show: read from where the load resumes, over commands,
// up to a choice or the end of the story.
std::string resumeLine(const ScenarioSource& source, std::size_t from) {
    LineReader r(source.shared());
    r.seek(from);
    while (!r.atEnd()) {
        const std::string line = r.readLine();
        // Skipping empty lines also keeps line[0] below valid.
        if (line.empty()) continue;
        if (line[0] != '.') return sjis::toUtf8(line);
        // Only these exact lines stop the search; other lines that start with a dot are passed
        // over.
        if (line == ".s" || line == ".E") break;
    }
    return {};
}
} // namespace

std::optional<std::int16_t> ReadSlot(Form& w, int slot) {
    const std::string path = slotPath(w, slot);
    if (w.folder.find(path).empty()) return std::nullopt;
    try {
        FieldReader in(w.readGameFile(path));
        Field f = in.readField();
        double v = 0;
        // The range is that of the 16-bit result: 40000 counts as no save, while 12.7 passes and
        // is cut to 12. A missing, unreadable or out-of-range slot all give the same empty result.
        if (!parseLeadingNumber(f.text, v) || v < -32768 || v > 32767) return std::nullopt;
        return static_cast<std::int16_t>(v);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

SlotInfo DescribeSlot(Form& w, int slot) {
    SlotInfo info;
    const auto savePoint = ReadSlot(w, slot);
    if (!savePoint) return info;
    info.present = true;
    info.savePoint = *savePoint;
    const auto file = w.folder.find(slotPath(w, slot));
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(file, ec);
    // File times may count from another epoch, so the time is converted to the system clock before
    // its milliseconds are taken. If it can't be read, the date keeps its default.
    if (!ec)
        info.date = QDateTime::fromMSecsSinceEpoch(
            std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::file_clock::to_sys(written).time_since_epoch())
                .count());
    // The slot is already marked present, so an exception here loses only the details not yet
    // filled in.
    try {
        // The same search the load makes, through the same index.
        const auto source = ScenarioSourceOf(w.existingFile(w.appPath() + "\\datafile"));
        auto at = source->index().savePoint("p " + std::to_string(*savePoint));
        // Save point 0 without a line of its own means the start of the story, so the preview
        // reads from offset 0.
        if (!at && *savePoint == 0) at = 0;
        if (!at) return info;
        info.found = true;
        info.line = resumeLine(*source, *at);
    } catch (const std::exception&) {
    }
    return info;
}

} // namespace teien
