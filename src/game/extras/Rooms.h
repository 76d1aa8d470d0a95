// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scene-replay list, the music room and the animation room, and the four room images
// they share: each image's handler runs the block of the room that is open.
namespace teien {
class Form;

// The openers, once the extra is unlocked. A list file that cannot be read is reported and
// the title screen stays.
void OpenSceneList(Form& w);
void OpenMusicRoom(Form& w);
void OpenAnimeRoom(Form& w);

void MusicGo_Click(Form& w);
void MusicBack_Click(Form& w);
void MusicPlay_Click(Form& w);
void MusicStop_Click(Form& w);

// The replay of the scene shown in the list, from its start mark.
void StartReplay(Form& w);
// Leaves a replay before its end mark, back to the scene list at the scene replayed (the
// title when the list can no longer be read).
void LeaveReplay(Form& w);

} // namespace teien
