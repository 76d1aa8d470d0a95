// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scene-replay list, the music room and the animation room, and the four room images
// they share: each image's handler runs the block of the room that is open.
namespace teien {
class Window;

// The openers, once the extra is unlocked. A list file that cannot be read is reported and
// the title screen stays.
void OpenSceneList(Window& w);
void OpenMusicRoom(Window& w);
void OpenAnimeRoom(Window& w);

void MusicGo_Click(Window& w);
void MusicBack_Click(Window& w);
void MusicPlay_Click(Window& w);
void MusicStop_Click(Window& w);

// The replay of the scene shown in the list, from its start mark.
void StartReplay(Window& w);
// Leaves a replay before its end mark, back to the scene list at the scene replayed (the
// title when the list can no longer be read).
void LeaveReplay(Window& w);

} // namespace teien
