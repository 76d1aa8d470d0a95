// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "comforts/reader/Readings.h"

#include "comforts/reader/Context.h"
#include "game/Form.h"
#include "platform/LabelLayout.h"

namespace teien::comforts {

// Lays readings over a label without altering it: drawn looks up the caption when it differs from
// the last one, keeps the marks, and returns a copy that carries them, or the label itself if
// there are none. lineReadings starts from the same drawn label, so its rows match the picture.
bool Readings::on() const {
    return c_.settings.readings;
}

Control* Readings::drawn(Control* label) {
    if (!on() || !c_.language.drawsOriginal()) return label;
    if (label->caption != readFrom_) {
        readFrom_ = label->caption;
        marks_.clear();
        learner::Lookup& lookup = c_.lookUp.engine();
        QString text = QString::fromStdString(label->caption);
        // Made one character, so that each line break counts as one position in the marks.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        int lineFrom = 0;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            const std::string utf8 = line.toStdString();
            for (const learner::Ruby& r : lookup.readings(utf8)) {
                const auto at = [&](std::size_t bytes) {
                    // Turns a byte offset within the line into a position in the whole text in
                    // QString units: after two kanji of three bytes each, byte 6 is position 2.
                    return lineFrom + int(QString::fromUtf8(utf8.data(), qsizetype(bytes)).size());
                };
                marks_.push_back({at(r.begin), at(r.end), QString::fromStdString(r.reading)});
            }
            // The one added is the line break: after a first line of 5, the next starts at 6.
            lineFrom += int(line.size()) + 1;
        }
        if (!failureTold_ && !lookup.failure().empty()) {
            failureTold_ = true;
            c_.notice(lookup.failure());
        }
    }
    if (marks_.empty()) return label;
    copy_ = *label;
    copy_.ruby = marks_;
    copy_.drawnFor = label;
    // Points at a member, which the next call may overwrite.
    return &copy_;
}

std::vector<std::string> Readings::lineReadings() {
    std::vector<std::string> out;
    const Control* label = drawn(&c_.w.Label1);
    const LabelLayout layout = layOutLabel(*label);
    out.resize(layout.rows.size());
    for (const RubyMark& m : label->ruby) {
        const int row = layout.rowOf(m.from);
        if (row < 0) continue;
        std::string& line = out[std::size_t(row)];
        if (!line.empty()) line += ' ';
        line += m.reading.toStdString();
    }
    return out;
}

} // namespace teien::comforts
