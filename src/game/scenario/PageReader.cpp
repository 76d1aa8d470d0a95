// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/scenario/PageReader.h"

#include "game/Form.h"
#include "game/Number.h"
#include "game/scenario/Dispatcher.h"
#include "game/scenario/FileError.h"
#include "game/scenario/ScenarioIndex.h"
#include "platform/Sjis.h"

#include <algorithm>
#include <map>
#include <set>

namespace teien {

namespace {
std::shared_ptr<const ScenarioSource> sourceOfOpen(const Form& w) {
    if (!w.scenario) return nullptr;
    auto source = w.scenarioSource.lock();
    // A reader put in place some other way has bytes of its own, which the index does not
    // describe.
    if (!source || &w.scenario->bytes() != &source->bytes()) return nullptr;
    return source;
}

void requireOpen(const Form& w) {
    if (!w.scenario) throw GameError("ファイル番号が正しくありません。");
}

void seekTo(Form& w, std::optional<std::size_t> at) {
    w.scenario->seek(at ? *at : w.scenario->bytes().size());
}
} // namespace

void OpenScenario(Form& w) {
    const std::string gamePath = w.appPath() + "\\datafile";
    const auto file = w.existingFile(gamePath);
    std::shared_ptr<const ScenarioSource> source;
    try {
        source = ScenarioSourceOf(file);
    } catch (const std::system_error&) {
        throw GameError("ファイルを読み込めません。(" + displayPath(gamePath) + ")");
    }
    w.scenario.emplace(source->shared());
    w.scenarioSource = source;
    w.notifyScenarioOpened();
}

void CloseScenario(Form& w) {
    w.scenario.reset();
}

bool SeekLabel(Form& w, const std::string& target) {
    requireOpen(w);
    if (auto source = sourceOfOpen(w)) {
        const auto at = source->index().label(target);
        seekTo(w, at);
        return at.has_value();
    }
    w.scenario->rewind();
    while (!w.scenario->atEnd()) {
        std::string line = w.scenario->readLine();
        if (!line.empty() && line[0] == '.' && line.compare(1, std::string::npos, target) == 0)
            return true;
    }
    return false;
}

bool SeekSavePoint(Form& w, const std::string& key) {
    requireOpen(w);
    if (auto source = sourceOfOpen(w)) {
        const auto at = source->index().savePoint(key);
        seekTo(w, at);
        return at.has_value();
    }
    w.scenario->rewind();
    while (!w.scenario->atEnd()) {
        std::string line = w.scenario->readLine();
        if (!line.empty() && line.compare(1, std::string::npos, key) == 0) return true;
    }
    return false;
}

Next ReadPage(Form& w) {
    w.txtTell.caption.clear();
    while (w.scenario && !w.scenario->atEnd()) {
        const std::size_t offset = w.scenario->position();
        std::string line = w.scenario->readLine();
        if (!line.empty() && line[0] == '.') return CommandDeal(w, line.substr(1));
        const std::string shown = sjis::toUtf8(line) + "\r\n";
        w.notifyTextLine(offset, shown);
        // Both grow by the line rather than the label copying the page: a page of a million
        // lines stays linear.
        if (w.txtTell.caption.empty()) w.Label1.caption.clear();
        w.txtTell.caption += shown;
        w.Label1.caption += shown;
        w.Label1.visible = true;
        w.txtTell.visible = false;
    }
    return Next::Stop;
}

namespace {
// "line N \".label\"": the line that ends just before pos, where a jump landed.
std::string landingLine(const LineReader& r, std::size_t pos) {
    const std::string& b = r.bytes();
    std::size_t end = pos;
    if (end > 0 && b[end - 1] == '\n') --end;
    if (end > 0 && b[end - 1] == '\r') --end;
    const std::size_t cr = end > 0 ? b.rfind('\r', end - 1) : std::string::npos;
    const std::size_t start = cr == std::string::npos ? 0 : cr + 1 + (b[cr + 1] == '\n');
    const auto lineNo = 1 + std::count(b.begin(), b.begin() + static_cast<long>(start), '\r');
    return "line " + std::to_string(lineNo) + " \"" + sjis::toUtf8(b.substr(start, end - start)) +
           "\"";
}

// A continuing command reads on in this loop, not by calling back in, so any number of them
// in a row needs no more stack than one.
// Nothing a continuing command does changes what later commands do, except the video loop
// switch; so landing twice after a jump back at one place with the switch set the same way
// would repeat for ever, where the old program hung. It is reported instead.
void readOn(Form& w) {
    std::set<std::pair<std::size_t, bool>> landings;
    for (;;) {
        const std::size_t before = w.scenario ? w.scenario->position() : 0;
        if (ReadPage(w) != Next::Continue || !w.scenario) return;
        const std::size_t after = w.scenario->position();
        if (after <= before && !landings.insert({after, w.Timer3.enabled}).second)
            throw GameError("datafile: the jump to " + landingLine(*w.scenario, after) +
                            " repeats for ever: no page end or choice in between");
    }
}
} // namespace

void PageRead(Form& w) {
    // The old program failed here with a bad file number; a transition that finishes after the
    // story ended shows the arrow on the title screen, inviting exactly this click.
    if (!w.scenario) return;
    try {
        readOn(w);
    } catch (const std::exception& e) {
        FileErrorStop(w, e.what());
    }
}

Resume LoadPart(Form& w) {
    try {
        OpenScenario(w);
        if (SeekSavePoint(w, "p " + std::to_string(w.st.SavePoint))) {
            readOn(w);
            return Resume::AtSavePoint;
        }
        if (w.st.SavePoint != 0) return Resume::NotFound;
        w.scenario->rewind();
        return Resume::FromTheStart;
    } catch (const std::exception& e) {
        FileErrorStop(w, e.what());
        return Resume::Failed;
    }
}

void SaveDeal(Form& w, const std::string& text) {
    w.st.SavePoint = static_cast<std::int16_t>(NumberArg(text, -32768, 32767));
}

} // namespace teien
