// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window-level variables every handler shares, with the old program's names and types.
#include <array>
#include <cstdint>
#include <string>

namespace teien {

using Flag = std::int16_t; // True is -1, False 0; always compared with True
constexpr Flag True = -1;
constexpr Flag False = 0;

struct GameState {
    std::uint8_t SEFlag = 0, VoiceFlag = 0, BgmFlag = 0;
    std::int16_t SavePoint = 0;
    std::array<std::string, 2> SelectJump; // CP932 bytes

    Flag TitleMode = True, GameMode = False, LoadMode = False, GalleryMode = False,
         SceneMode = False, MusicMode = False, AnimeMode = False;
    Flag Opening = True, Loading = False;
    Flag MidiOpen = False;
    std::int32_t MidiLength = 0;

    std::uint8_t ExtraCount = 0;
    std::array<std::uint8_t, 5> ExtraOpen{}; // 1..4

    std::int16_t CGCount = 0;
    std::array<Flag, 1000> CGOpen{}; // 1..999
    std::int16_t CGNumber = 0, CGPage = 0, CGCellColumn = 0, CGCellRow = 0;
    Flag CGViewing = False;

    std::uint8_t EffectKind = 0, EffectStep = 0, EffectFront = 0;
    std::int16_t Counter = 0;

    std::int16_t SceneCount = 0;
    std::array<std::string, 101> SceneTitles; // 1..100, CP932
    std::uint8_t SceneNumber = 1;
    std::int16_t SceneIndex = 0;

    std::int16_t MusicCount = 0;
    std::array<std::string, 11> MusicList; // 1..10
    std::int16_t MusicIndex = 0;

    std::int16_t AnimeCount = 0;
    std::array<std::string, 101> AnimeList; // 1..100
    std::uint8_t AnimeIndex = 0;
};

} // namespace teien
