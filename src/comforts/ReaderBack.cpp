// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Going back a page, and the player's own quick and automatic saves.
#include "app/Window.h"
#include "comforts/PlainText.h"
#include "comforts/Reader.h"
#include "library/RecordFolder.h"
#include "library/UserFolders.h"
#include "platform/Render.h"
#include "platform/Sjis.h"
#include "scenario/PageReader.h"
#include "scenario/ScenarioIndex.h"
#include "screens/LoadScreen.h"
#include "screens/SaveSlots.h"

namespace teien::comforts {

namespace {
// With the page the story rests on, as many pages as the backlog holds.
constexpr std::size_t kRing = Backlog::kPages - 1;

// Gives the first line with anything in it, as the break characters are skipped one by one:
// "\r\nHello\r\n" gives "Hello". A text that is empty or all line breaks gives an empty string.
std::string firstLine(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        if (end > start) return text.substr(start, end - start);
        start = end + 1;
    }
    return {};
}
} // namespace

bool Reader::titleShown() const {
    return w_.st.TitleMode == True && w_.st.GameMode != True && w_.st.Opening != True &&
           !w_.scenario;
}

// True only while the screen still stands on the page held in current_: the scenario position and
// the newest backlog page must both match it, with the arrow or a choice waiting. Once the story
// reads on, current_ stays behind as the last page rested on and this turns false.
bool Reader::atRest() const {
    return current_ && story() && w_.st.Loading != True &&
           w_.scenario->position() == current_->position && backlog_.newest() == current_->page &&
           (arrowReady() || choiceShown());
}

// TakeSnapshot is given the window; the offsets and the backlog page number are the reader's own
// and are added here. Without them a page put back could not find its translation or cut the
// backlog to its place.
Snapshot Reader::here() const {
    Snapshot s = TakeSnapshot(w_, transitionShown_);
    s.pageOffset = pageOffset_;
    s.choiceOffset = choiceOffset_;
    s.page = backlog_.newest();
    return s;
}

// The story has come to rest where it can be read on from: the page before goes in the ring.
void Reader::noteRest() {
    if (!story() || w_.st.Loading == True || !(arrowReady() || choiceShown())) return;
    // The same position and backlog page mean the same rest, so calling this again does not put
    // the page in the ring twice.
    if (current_ && w_.scenario->position() == current_->position &&
        backlog_.newest() == current_->page)
        return;
    // The ring holds only pages before current_, oldest first. The moved-from current_ is replaced
    // at once below.
    if (current_) {
        ring_.push_back(std::move(*current_));
        if (ring_.size() > kRing) ring_.pop_front();
    }
    current_ = here();
}

// While the story is between rests, current_ is itself a page to go back to. With three pages in
// the ring this gives 3 at rest and 4 in between.
std::size_t Reader::backCount() const {
    return ring_.size() + (current_ && !atRest() ? 1 : 0);
}

void Reader::back() {
    if (busy() || !story() || !current_) return;
    stopModes();
    // Reading on has begun, so the first step back is to the start of that move, and the ring is
    // left alone.
    if (!atRest()) {
        restore(*current_);
        return;
    }
    if (ring_.empty()) {
        notice(Translated("This is the first page you can go back to"));
        return;
    }
    // Taken out before the pop destroys it. The page being left is not kept: with A, B in the ring
    // and C current, going back leaves A in the ring and B current.
    const Snapshot s = std::move(ring_.back());
    ring_.pop_back();
    restore(s);
}

// Goes back several pages at once, by backlog page number. With A, B, C in the ring and D current,
// choosing B leaves only A in the ring. A number found neither there nor in current_ changes no
// page.
void Reader::backTo(std::size_t page) {
    if (busy() || !story() || !current_) return;
    stopModes();
    for (auto it = ring_.begin(); it != ring_.end(); ++it)
        if (it->page == page) {
            const Snapshot s = std::move(*it);
            ring_.erase(it, ring_.end());
            restore(s);
            return;
        }
    // The current page needs restoring only if the story has moved on from it; otherwise it is
    // already on screen behind the backlog.
    if (current_->page == page && !atRest())
        restore(*current_);
    else if (current_->page == page)
        closeBacklog();
}

void Reader::restore(const Snapshot& s) {
    w_.trace("back " + std::to_string(s.pageOffset));
    // The lambda holds s by reference, so it has to run before the caller's snapshot goes. The
    // backlog is cut before adopt counts the page as shown again.
    w_.dispatch([&] {
        RestoreSnapshot(w_, s);
        backlog_.truncate(s.page);
        adopt(s);
    });
}

// The comforts' own view of a page put back.
void Reader::adopt(const Snapshot& s) {
    // s may be *current_ itself, when back() returns to the page last rested on, so Snapshot must
    // withstand being assigned to itself.
    current_ = s;
    pageOffset_ = s.pageOffset;
    choiceOffset_ = s.choiceOffset;
    transitionShown_ = s.shown != s.picture;
    waveLoops_ = !s.loopingSound.empty();
    pendingVoice_.clear();
    unreadPending_ = false;
    hidden_ = false;
    focus_ = -1;
    choiceSeen_ = false;
    restored_ = true;
    // Shown afresh: said, fed and copied as a page is.
    ++pageSerial_;
}

// The key of the scenario comes first; the one made from the game's folder stands in for it and is
// worked out once, then kept.
const std::string& Reader::gameKey() const {
    if (!scenarioKey_.empty()) return scenarioKey_;
    if (gameKey_.empty()) gameKey_ = library::gameKey(w_.folder.root());
    return gameKey_;
}

SaveFolder Reader::saveFolder() const {
    return SaveFolder(library::dataDir() / "saves" / gameKey());
}

bool Reader::writeSave(const std::string& name, const Snapshot& s, bool withView,
                       const char* word) {
    const SaveFolder folder = saveFolder();
    // Without a key the save would land directly in the folder that holds every game's saves.
    if (gameKey().empty()) return false;
    try {
        folder.write(name, gameKey(), PlainText(firstLine(s.label1)), s,
                     withView ? renderClient(painted()) : QImage());
    } catch (const std::exception& e) {
        w_.host.warn("cannot write the save " + folder.json(name).string() + " (" + e.what() + ")");
        notice(Translated("The save could not be written"));
        return false;
    }
    w_.trace(std::string(word) + " " + name + ".json");
    return true;
}

// quickSave dereferences current_ on the strength of this check.
bool Reader::canQuickSave() const {
    return !busy() && story() && current_ && w_.st.SceneMode != True;
}

void Reader::quickSave() {
    if (!canQuickSave()) {
        notice(Translated("There is no story under way to save"));
        return;
    }
    stopModes();
    // The page on screen is saved: a transition under way is taken to its end first.
    if (w_.Timer1.enabled) {
        w_.dispatch([this] { finishTransitions(); });
        noteRest();
    }
    // The view is drawn only at rest. Otherwise the screen has moved past the page in current_,
    // and the picture would not match the save.
    if (writeSave("quick", *current_, atRest(), "quicksave"))
        notice(Translated("Saved to the quick slot"));
}

void Reader::autoSave(bool withView) {
    if (!current_ || current_->SceneMode == True || storyEnded_) return;
    // One rest is saved once. lastAuto_ moves only after a successful write, so a failed save is
    // tried again at the next call.
    const std::pair<std::size_t, std::size_t> at{current_->position, current_->page};
    if (at == lastAuto_) return;
    if (writeSave(saveFolder().nextAuto(), *current_, withView, "autosave")) lastAuto_ = at;
}

// The story is left mid-way: its last page is kept, and going back ends with it.
void Reader::leaveStory() {
    // Saved before current_ is reset, since autoSave writes from it.
    if (inStory_ || current_) autoSave(atRest());
    ring_.clear();
    current_.reset();
    // A pair no real page has, so the next story's first automatic save is not taken for a repeat.
    lastAuto_ = {SIZE_MAX, SIZE_MAX};
}

void Reader::loadSave(const std::string& name) {
    if (busy() || w_.frmAbout.loaded || w_.st.Opening == True) return;
    stopModes();
    std::string why;
    auto file = readSave(name, why);
    if (!why.empty()) {
        w_.trace("refused " + name + ".json");
        w_.messageBox(kWindowCaption, why);
        return;
    }
    if (!askLoad()) return;
    if (backlog_.isOpen()) closeBacklog();
    w_.trace("quickload " + name + ".json");
    const Snapshot s = std::move(file->snapshot);
    w_.dispatch([&] {
        // The story being left is saved while current_ and storyEnded_ still describe it; both are
        // overwritten below.
        if (inStory_ && current_) autoSave(atRest());
        if (!w_.scenario) OpenScenario(w_);
        RestoreSnapshot(w_, s);
        // A load is a story of its own; its backlog starts at the page loaded.
        ring_.clear();
        storyEnded_ = false;
        backlog_.clear();
        backlog_.startPage({}, s.pageOffset);
        backlog_.appendText(s.label1);
        Snapshot page = s;
        // The page number in the save belongs to the backlog of its own time. It is replaced by
        // the number of the page just started, or atRest would not recognise the page.
        page.page = backlog_.newest();
        adopt(page);
        // Already saved: a choice it rests on is not saved again over an older save.
        lastAuto_ = {page.position, page.page};
    });
}

std::optional<SaveFile> Reader::readSave(const std::string& name, std::string& why) const {
    auto file = saveFolder().read(name, gameKey(), why);
    if (!file) return std::nullopt;
    // Checked whole before anything is asked or changes: a save is restored whole or not at all.
    std::size_t scenarioSize = 0;
    // From the title no scenario is open, so the size is read from the data file without opening
    // the story.
    try {
        scenarioSize =
            w_.scenario
                ? w_.scenario->bytes().size()
                : ScenarioSourceOf(w_.existingFile(w_.appPath() + "\\datafile"))->bytes().size();
    } catch (const std::exception&) {
        why = Translated("The story's scenario cannot be read.");
        return std::nullopt;
    }
    std::string detail;
    switch (FitsGame(w_, file->snapshot, scenarioSize, detail)) {
    case SnapshotFit::Whole:
        return file;
    case SnapshotFit::MissingPicture:
        why = Translated("This save names a picture the game does not have.");
        return std::nullopt;
    case SnapshotFit::Damaged:
        break;
    }
    why = Translated("This save is damaged and cannot be loaded.") + " (" + detail + ")";
    return std::nullopt;
}

bool Reader::askLoad() {
    // With no story under way nothing would be lost, so the player is not asked.
    if (!story() || !current_) return true;
    w_.trace("ask load");
    const bool yes = host_.askLoad();
    w_.trace(yes ? "load yes" : "load no");
    return yes;
}

void Reader::loadSlot(int slot) {
    if (busy() || w_.frmAbout.loaded || w_.st.Opening == True || slot < 1 || slot > 6) return;
    stopModes();
    if (!askLoad()) return;
    if (backlog_.isOpen()) closeBacklog();
    w_.trace("load slot " + std::to_string(slot));
    w_.dispatch([&] { LoadSlot(w_, slot); });
}

std::vector<SaveEntry> Reader::saveList() {
    std::vector<SaveEntry> out;
    const SaveFolder folder = saveFolder();
    for (const char* name : SaveFolder::kNames) {
        SaveEntry e;
        e.name = name;
        e.present = folder.exists(name);
        if (e.present) {
            std::string why;
            // Each save goes through the same checks as a load, so the list shows beforehand which
            // would be refused and why.
            if (auto f = readSave(name, why)) {
                e.loadable = true;
                e.date = f->date;
                e.line = f->line;
            } else {
                e.problem = why;
            }
            std::error_code ec;
            // A save made away from rest is written with a null image, so a picture is listed only
            // if its file is there.
            if (std::filesystem::is_regular_file(folder.png(name), ec))
                e.picture = folder.png(name);
        }
        out.push_back(std::move(e));
    }
    for (int slot = 1; slot <= 6; ++slot) {
        const SlotInfo info = DescribeSlot(w_, slot);
        SaveEntry e;
        e.name = "slot" + std::to_string(slot);
        e.present = e.loadable = info.present;
        e.date = info.date;
        e.savePoint = info.savePoint;
        e.line = info.line;
        if (info.present && !info.found)
            e.problem = Translated("The place saved is not in the story.");
        out.push_back(std::move(e));
    }
    return out;
}

// The newest automatic save takes the same way as any other load, with its checks and its
// question.
void Reader::continueStory() {
    const std::string name = saveFolder().newestAuto();
    if (name.empty()) {
        notice(Translated("There is no automatic save yet"));
        return;
    }
    loadSave(name);
}

} // namespace teien::comforts
