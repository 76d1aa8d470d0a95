// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The pages that, with readings over kanji, no longer fit the text window at full size and are
// drawn smaller: worth a look from an author who wants them read at their own size.
#include "check/Checker.h"
#include "game/Design.h"
#include "learner/Lookup.h"
#include "library/UserFolders.h"
#include "platform/GameFolder.h"
#include "platform/LabelLayout.h"
#include "translation/ScriptText.h"

#include <cmath>

namespace teien::check {

std::vector<Problem> ReadingNotes(const std::filesystem::path& dir,
                                  const learner::LookupPlaces& places) {
    std::vector<Problem> out;
    const std::filesystem::path scenario = GameFolder(dir).find("datafile");
    if (scenario.empty()) return out;
    std::string bytes;
    try {
        bytes = readFileBytes(scenario);
    } catch (const std::system_error&) {
        return out; // told among the errors
    }
    learner::LookupPlaces at = places;
    if (at.cacheFolder.empty()) at.cacheFolder = library::cacheDir();
    std::unique_ptr<learner::Lookup> lookup;
    for (const translation::ScriptEntry& e : translation::ScriptEntries(bytes)) {
        if (e.kind != translation::ScriptEntry::Kind::Page) continue;
        if (!lookup) lookup = learner::makeLookup(at);
        Control window = DesignTextWindow();
        window.caption = e.text;
        int lineFrom = 0;
        const QString text = QString::fromStdString(e.text);
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            const std::string utf8 = line.toStdString();
            for (const learner::Ruby& r : lookup->readings(utf8)) {
                const auto index = [&](std::size_t b) {
                    return lineFrom + int(QString::fromUtf8(utf8.data(), qsizetype(b)).size());
                };
                window.ruby.push_back(
                    {index(r.begin), index(r.end), QString::fromStdString(r.reading)});
            }
            lineFrom += int(line.size()) + 1;
        }
        if (!lookup->failure().empty()) return {};
        const double scale = layOutLabel(window).scale;
        if (scale < 1)
            out.push_back({"datafile", e.line, Severity::Note,
                           "with readings over kanji, the page is drawn at " +
                               std::to_string(int(std::floor(scale * 100))) +
                               "% to fit the text window"});
    }
    return out;
}

} // namespace teien::check
