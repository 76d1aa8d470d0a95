#pragma once
namespace teien {
class Window;
// The title button's new game (outside the load screen).
void NewGameFromTitle(Window& w);
// "システム" › "ニューゲーム".
void NewGame_Click(Window& w);
} // namespace teien
