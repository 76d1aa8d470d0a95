// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// EDICT (EUC-JP) made into its index (IndexFormat.h), written to an empty file.
#include "learner/mecab/IndexFiles.h"

namespace teien::learner {

// False with the reason in failure when EDICT cannot be read or the index written.
bool buildIndex(const SourceFile& source, int out, std::string& failure);

} // namespace teien::learner
