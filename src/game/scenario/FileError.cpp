// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/scenario/FileError.h"

#include "game/Form.h"
#include "game/scenario/PageReader.h"

namespace teien {

void FileErrorStop(Form& w, const std::string& description) {
    w.messageBox("ファイルエラー", description);
    CloseScenario(w);
    w.endProgram();
}

} // namespace teien
