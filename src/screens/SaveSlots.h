#pragma once
#include <string>

namespace teien {
class Window;
// The bytes of a save file for a save point.
std::string SaveBytes(int savePoint);
// "セーブ１" to "セーブ６". A save that cannot be written is reported; the game goes on.
void SaveSlot(Window& w, int slot);
} // namespace teien
