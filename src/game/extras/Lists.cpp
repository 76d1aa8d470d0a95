// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/extras/Lists.h"

#include "game/Form.h"
#include "game/Number.h"

#include <cstdio>

namespace teien {

std::vector<std::string> ReadNameList(Form& w, const std::string& fileName, int max) {
    FieldReader in(w.readGameFile(w.appPath() + "\\" + fileName));
    std::vector<std::string> names;
    try {
        const auto count = in.readNumber(0, 32767);
        if (count > max)
            throw ReadError("line 1: " + std::to_string(count) + " entries, at most " +
                            std::to_string(max));
        for (int i = 0; i < count; ++i) {
            Field f = in.readField();
            double v = 0;
            // An unquoted name that reads as a number is used in its plain decimal form.
            if (!f.quoted && IsNumber(f.text, &v)) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "%.15g", v);
                f.text = buf;
            }
            names.push_back(f.text);
        }
    } catch (const ReadError& e) {
        throw GameError(fileName + ": " + e.what());
    }
    return names;
}

} // namespace teien
