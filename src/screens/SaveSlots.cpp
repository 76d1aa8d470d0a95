/*
 * Stores the save point in its slot's file as text, 5 becoming " 5 \r\n" and -5 "-5 \r\n"; a
 * GameError ends in a message box.
 */
#include "screens/SaveSlots.h"

#include "app/Window.h"

#include <cstdlib>

namespace teien {

std::string SaveBytes(int savePoint) {
    return std::string(savePoint < 0 ? "-" : " ") + std::to_string(std::abs(savePoint)) + " \r\n";
}

void SaveSlot(Window& w, int slot) {
    try {
        w.writeRecord(w.appPath() + "\\save" + std::to_string(slot) + ".dat",
                      SaveBytes(w.st.SavePoint));
    } catch (const GameError& e) {
        w.messageBox("ヴェルモラ庭園", e.what());
    }
}

} // namespace teien
