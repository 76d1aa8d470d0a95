// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "learner/Places.h"

#include <system_error>

namespace fs = std::filesystem;

namespace teien::learner {

// Keeps the bundled dictionaries that are really there: /opt/app/bin and /opt/app/bin/ both lead
// to /opt/app/share. MeCab's folder counts only with its dicrc, and a check that fails leaves the
// place empty instead of throwing.
LookupPlaces defaultLookupPlaces(const fs::path& programDir) {
    LookupPlaces places;
    // "bin/" as well as "bin".
    const fs::path dir = programDir.has_filename() ? programDir : programDir.parent_path();
    const fs::path share = dir.parent_path() / "share";
    std::error_code ec;
    if (const fs::path edict = share / "edict" / "edict"; fs::is_regular_file(edict, ec))
        places.edict = edict;
    if (const fs::path dic = share / "mecab" / "ipadic-utf8";
        fs::is_regular_file(dic / "dicrc", ec))
        places.mecabDic = dic;
    return places;
}

} // namespace teien::learner
