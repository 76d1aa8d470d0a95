#include "scenario/PageReader.h"

#include "app/FileError.h"
#include "app/Window.h"
#include "platform/Sjis.h"
#include "scenario/Dispatcher.h"
#include "scenario/Number.h"

#include <algorithm>
#include <set>

namespace teien {

void OpenScenario(Window& w) {
    w.scenario.emplace(w.readGameFile(w.appPath() + "\\datafile"));
}

Next ReadPage(Window& w) {
    w.txtTell.caption.clear();
    while (w.scenario && !w.scenario->atEnd()) {
        std::string line = w.scenario->readLine();
        if (!line.empty() && line[0] == '.') return CommandDeal(w, line.substr(1));
        const std::string shown = sjis::toUtf8(line) + "\r\n";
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
void readOn(Window& w) {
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

void PageRead(Window& w) {
    // The old program failed here with a bad file number; a transition that finishes after the
    // story ended shows the arrow on the title screen, inviting exactly this click.
    if (!w.scenario) return;
    try {
        readOn(w);
    } catch (const std::exception& e) {
        FileErrorStop(w, e.what());
    }
}

void LoadPart(Window& w) {
    try {
        OpenScenario(w);
        const std::string wanted = "p " + std::to_string(w.st.SavePoint);
        while (!w.scenario->atEnd()) {
            std::string line = w.scenario->readLine();
            if (line.size() >= 1 && line.compare(1, std::string::npos, wanted) == 0) {
                readOn(w);
                return;
            }
        }
    } catch (const std::exception& e) {
        FileErrorStop(w, e.what());
    }
}

void SaveDeal(Window& w, const std::string& text) {
    w.st.SavePoint = static_cast<std::int16_t>(NumberArg(text, -32768, 32767));
}

} // namespace teien
