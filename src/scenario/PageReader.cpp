#include "scenario/PageReader.h"

#include "app/FileError.h"
#include "app/Window.h"
#include "platform/Sjis.h"
#include "scenario/Dispatcher.h"
#include "scenario/Number.h"

namespace teien {

void OpenScenario(Window& w) {
    w.scenario.emplace(w.readGameFile(w.appPath() + "\\datafile"));
}

Next ReadPage(Window& w) {
    w.txtTell.caption.clear();
    while (w.scenario && !w.scenario->atEnd()) {
        std::string line = w.scenario->readLine();
        if (!line.empty() && line[0] == '.') return CommandDeal(w, line.substr(1));
        w.txtTell.caption += sjis::toUtf8(line) + "\r\n";
        w.Label1.caption = w.txtTell.caption;
        w.Label1.visible = true;
        w.txtTell.visible = false;
    }
    return Next::Stop;
}

namespace {
// A continuing command reads on in this loop, not by calling back in, so any number of them
// in a row needs no more stack than one.
void readOn(Window& w) {
    while (ReadPage(w) == Next::Continue) {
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
