// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Each room's part of the shared room images; the handlers in MusicRoom.cpp call them in the
// order animation room, music room, scene list, each only while its room is open.
namespace teien {
class Window;

void SceneListGo(Window& w);
void SceneListBack(Window& w);

void AnimeGo(Window& w);
void AnimeBack(Window& w);
void AnimePlay(Window& w);
void AnimeStop(Window& w);

} // namespace teien
