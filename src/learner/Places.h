// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the look-up finds its dictionaries: the portable build carries its own in share/ beside
// bin/; an installed program uses the system's.
#include "learner/Lookup.h"

#include <filesystem>

namespace teien::learner {

// programDir: the program's folder. Each dictionary the bundle holds (PREFIX/share/edict/edict,
// PREFIX/share/mecab/ipadic-utf8 with its dicrc, PREFIX being programDir's parent) is taken from
// there; the others are left empty, for the system's.
LookupPlaces defaultLookupPlaces(const std::filesystem::path& programDir);

} // namespace teien::learner
