// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The player's own quick and automatic saves, and the game's six slots beside them.
#include "comforts/PlainText.h"
#include "comforts/reader/Context.h"
#include "game/Design.h"
#include "game/Form.h"
#include "game/scenario/PageReader.h"
#include "game/scenario/ScenarioIndex.h"
#include "game/screens/LoadScreen.h"
#include "game/screens/SaveSlots.h"
#include "library/RecordFolder.h"
#include "library/UserFolders.h"
#include "platform/Render.h"
#include "platform/Sjis.h"

namespace teien::comforts {

namespace {
// Writes the story's current snapshot to named files in a folder for each game, and loads it back.
// Quick and automatic saves both go through writeSave. loadSave works in a fixed order: readSave
// checks the file against the game, askLoad asks the player, and one dispatched step saves the
// story being left, restores the snapshot and starts the backlog anew. current_ is the page to
// save, ring_ the way back, and lastAuto_ the place last saved automatically. saveList uses
// readSave as well, so its named entries are judged as a load would judge them.
std::string firstLine(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        // An empty stretch is passed over, which takes care of blank lines and of both halves of
        // CR LF: "\r\nabc" moves start to 1, then 2, and gives "abc".
        if (end > start) return text.substr(start, end - start);
        start = end + 1;
    }
    return {};
}
} // namespace

const std::string& GoingBack::gameKey() const {
    // The open scenario's own key wins. The one worked out from the game folder is kept for later
    // calls, but only if it is not empty.
    if (!c_.story.scenarioKey().empty()) return c_.story.scenarioKey();
    if (gameKey_.empty()) gameKey_ = library::gameKey(c_.w.folder.root());
    return gameKey_;
}

SaveFolder GoingBack::saveFolder() const {
    return SaveFolder(library::dataDir() / "saves" / gameKey());
}

// Returns false after a failure, which has then been told to the player if the write itself threw;
// callers add only their message of success. Without withView an empty image is handed on. word is
// used for the trace alone.
bool GoingBack::writeSave(const std::string& name, const Snapshot& s, bool withView,
                          const char* word) {
    const SaveFolder folder = saveFolder();
    // With an empty key the path would be the saves folder itself, with nothing to keep one game's
    // saves from another's.
    if (gameKey().empty()) return false;
    try {
        folder.write(name, gameKey(), PlainText(firstLine(s.label1)), s,
                     withView ? renderClient(c_.overlay.painted()) : QImage());
    } catch (const std::exception& e) {
        c_.w.host.warn("cannot write the save " + folder.json(name).string() + " (" + e.what() +
                       ")");
        c_.notice(Translated("The save could not be written"));
        return false;
    }
    c_.w.trace(std::string(word) + " " + name + ".json");
    return true;
}

bool GoingBack::canQuickSave() const {
    return !c_.busy() && c_.inStory() && current_ && c_.w.st.SceneMode != True;
}

void GoingBack::quickSave() {
    if (!canQuickSave()) {
        c_.notice(Translated("There is no story under way to save"));
        return;
    }
    c_.modes.stopModes();
    // The page on screen is saved: a transition under way is taken to its end first.
    if (c_.w.Timer1.enabled) {
        // This and noteRest come before current_ and atRest() are read below, so that the save is
        // made from the state after the transition.
        c_.w.dispatch([this] { c_.story.finishTransitions(); });
        noteRest();
    }
    if (writeSave("quick", *current_, atRest(), "quicksave"))
        c_.notice(Translated("Saved to the quick slot"));
}

void GoingBack::autoSave(bool withView) {
    if (!current_ || current_->SceneMode == True || storyEnded_) return;
    // Position and page together name the place. A second call at the same place writes nothing,
    // and since lastAuto_ changes only after a successful write, a failed one is tried again by
    // the next call.
    const std::pair<std::size_t, std::size_t> at{current_->position, current_->page};
    if (at == lastAuto_) return;
    if (writeSave(saveFolder().nextAuto(), *current_, withView, "autosave")) lastAuto_ = at;
}

// The story is left mid-way: its last page is kept, and going back ends with it.
void GoingBack::leaveStory() {
    // Comes before the clearing below, which takes away the snapshot it writes.
    if (c_.story.wasInStory() || current_) autoSave(atRest());
    ring_.clear();
    current_.reset();
    // Stands for no place at all, so that the next story's first automatic save is not taken for a
    // repeat.
    lastAuto_ = {SIZE_MAX, SIZE_MAX};
}

void GoingBack::loadSave(const std::string& name) {
    if (c_.busy() || c_.w.frmAbout.loaded || c_.w.st.Opening == True) return;
    c_.modes.stopModes();
    std::string why;
    auto file = readSave(name, why);
    if (!why.empty()) {
        c_.w.trace("refused " + name + ".json");
        c_.w.messageBox(kWindowCaption, why);
        return;
    }
    // Asked only once the file has passed its checks, so the player is never asked about a save
    // that would then be refused.
    if (!askLoad()) return;
    if (c_.backlog.isOpen()) c_.backlog.close();
    c_.w.trace("quickload " + name + ".json");
    const Snapshot s = std::move(file->snapshot);
    // Captures by reference, s included, so it relies on dispatch running it before this method
    // returns.
    c_.w.dispatch([&] {
        // The story being left is saved before RestoreSnapshot replaces its state.
        if (c_.story.wasInStory() && current_) autoSave(atRest());
        if (!c_.w.scenario) OpenScenario(c_.w);
        RestoreSnapshot(c_.w, s);
        // A load is a story of its own; its backlog starts at the page loaded.
        ring_.clear();
        storyEnded_ = false;
        c_.backlog.log().clear();
        c_.backlog.log().startPage({}, s.pageOffset);
        c_.backlog.log().appendText(s.label1);
        Snapshot page = s;
        // The log was just begun again, so the page number in the file no longer fits it; the
        // newest page of the new log takes its place.
        page.page = c_.backlog.log().newest();
        adopt(page);
        // Already saved: a choice it rests on is not saved again over an older save.
        lastAuto_ = {page.position, page.page};
    });
}

std::optional<SaveFile> GoingBack::readSave(const std::string& name, std::string& why) const {
    auto file = saveFolder().read(name, gameKey(), why);
    if (!file) return std::nullopt;
    // Checked whole before anything is asked or changes: a save is restored whole or not at all.
    std::size_t scenarioSize = 0;
    try {
        // On the opening screens no scenario may be open yet; its size is then taken from the
        // game's data file, without opening the story.
        scenarioSize = c_.w.scenario
                           ? c_.w.scenario->bytes().size()
                           : ScenarioSourceOf(c_.w.existingFile(c_.w.appPath() + "\\datafile"))
                                 ->bytes()
                                 .size();
    } catch (const std::exception&) {
        why = Translated("The story's scenario cannot be read.");
        return std::nullopt;
    }
    std::string detail;
    // Only Whole returns the file. Damaged leaves the switch for the message below, which adds the
    // detail FitsGame gave.
    switch (FitsGame(c_.w, file->snapshot, scenarioSize, detail)) {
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

bool GoingBack::askLoad() {
    // With no story under way there is nothing to lose, so the load goes ahead unasked.
    if (!c_.inStory() || !current_) return true;
    c_.w.trace("ask load");
    const bool yes = c_.host.askLoad();
    c_.w.trace(yes ? "load yes" : "load no");
    return yes;
}

void GoingBack::loadSlot(int slot) {
    // The game has slots 1 to 6; another number is ignored without a message, like a call while
    // busy.
    if (c_.busy() || c_.w.frmAbout.loaded || c_.w.st.Opening == True || slot < 1 || slot > 6)
        return;
    c_.modes.stopModes();
    if (!askLoad()) return;
    if (c_.backlog.isOpen()) c_.backlog.close();
    c_.w.trace("load slot " + std::to_string(slot));
    c_.w.dispatch([&] { LoadSlot(c_.w, slot); });
}

std::vector<SaveEntry> GoingBack::saveList() {
    std::vector<SaveEntry> out;
    const SaveFolder folder = saveFolder();
    for (const char* name : SaveFolder::kNames) {
        // Names without a file are listed too, with present false, so the list keeps its length
        // and order.
        SaveEntry e;
        e.name = name;
        e.present = folder.exists(name);
        if (e.present) {
            std::string why;
            // Runs the full check on each file present, so a save that does not fit is listed with
            // its reason before anyone tries to load it.
            if (auto f = readSave(name, why)) {
                e.loadable = true;
                e.date = f->date;
                e.line = f->line;
            } else {
                e.problem = why;
            }
            // The error code form does not throw: a picture that is missing or cannot be looked at
            // just leaves the entry without one.
            std::error_code ec;
            if (std::filesystem::is_regular_file(folder.png(name), ec))
                e.picture = folder.png(name);
        }
        out.push_back(std::move(e));
    }
    // The game's own slots come after the named saves, as slot1 to slot6, empty ones included.
    for (int slot = 1; slot <= 6; ++slot) {
        const SlotInfo info = DescribeSlot(c_.w, slot);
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

void GoingBack::continueStory() {
    const std::string name = saveFolder().newestAuto();
    if (name.empty()) {
        c_.notice(Translated("There is no automatic save yet"));
        return;
    }
    // From here it is a load like any other, with the same checks, question and automatic save of
    // the story being left.
    loadSave(name);
}

} // namespace teien::comforts
