// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Each room's part of the shared room images; the handlers in MusicRoom.cpp call them in the
// order animation room, music room, scene list, each only while its room is open.
namespace teien {
class Form;

void SceneListGo(Form& w);
void SceneListBack(Form& w);

void AnimeGo(Form& w);
void AnimeBack(Form& w);
void AnimePlay(Form& w);
void AnimeStop(Form& w);

} // namespace teien
