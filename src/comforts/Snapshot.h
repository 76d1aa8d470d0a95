// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One page of the story as it stood when it could be read on from: the game's state, the
// scenario's reading position, the controls, and the names (never the pixels) of what was shown
// and playing. Small enough to keep two hundred, and written to a file as JSON that a later
// version reads back.
#include "game/GameState.h"

#include <QJsonObject>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace teien {
class Form;
}

namespace teien::comforts {

struct Snapshot {
    // The file format this version writes; a file of a newer one is refused.
    static constexpr int kFormat = 1;

    std::size_t position = 0; // the scenario's reading position
    std::size_t pageOffset = 0, choiceOffset = 0;
    std::size_t page = 0; // the backlog's number of the page

    // The game state that goes with the page; the records (seen pictures, scenes, endings)
    // are not part of it.
    std::int16_t SavePoint = 0;
    std::array<std::string, 2> SelectJump; // CP932
    Flag TitleMode = False, GameMode = True, LoadMode = False, GalleryMode = False,
         SceneMode = False, MusicMode = False, AnimeMode = False, Opening = False, Loading = False;
    Flag MidiOpen = False;
    std::int32_t MidiLength = 0;
    std::uint8_t SceneNumber = 1;
    std::int16_t SceneIndex = 0;
    std::uint8_t EffectFront = 0;
    std::array<bool, 3> timers{}; // Timer1..Timer3 enabled

    // Each control's visible and enabled bits (1 and 2) in design order, and the menus'
    // enabled state in menu order.
    std::vector<std::uint8_t> controls;
    std::vector<bool> menus;
    std::string label1, txtTell, label2; // UTF-8
    std::array<std::string, 2> lblSel;
    // Picture1 names its last loaded file, and shows shown (a transition's result may differ).
    std::string picture, shown; // UTF-8 game paths
    std::array<std::string, 2> master;

    // What was sounding: CP932 game paths, empty for none.
    std::string music;
    bool musicLoops = false;
    std::string loopingSound;
    std::string video; // the looping video, or ""

    // Memory it holds, for the benchmark's count.
    std::size_t bytes() const;
};

// The page as it stands now. transitionShown: Picture1 was last drawn by a transition, so it
// shows the transition's end picture rather than the file it names.
Snapshot TakeSnapshot(const Form& w, bool transitionShown);
// Puts the game back as the snapshot has it: pictures drawn at once, music left playing when it
// is the same song, looping sound and video restarted as they were and anything else stopped.
// Never writes a record file. The scenario must be open on the bytes the snapshot was taken
// from. Throws GameError when a picture cannot be loaded.
void RestoreSnapshot(Form& w, const Snapshot& s);

QJsonObject ToJson(const Snapshot& s);
// Null with why set when the object is no snapshot this version can restore safely.
std::optional<Snapshot> SnapshotFromJson(const QJsonObject& o, std::string& why);
// Whether the snapshot can be restored whole in this window on a scenario of scenarioSize bytes:
// its place inside the story, a state for every control and menu, and every file it names in
// the game folder. why says what does not fit when it cannot.
enum class SnapshotFit { Whole, Damaged, MissingPicture };
SnapshotFit FitsGame(const Form& w, const Snapshot& s, std::size_t scenarioSize, std::string& why);

} // namespace teien::comforts
