// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The look-up module: MeCab and EDICT's index, opened for the core (learner/LookupModule.h).
#include "learner/LookupModule.h"
#include "learner/mecab/EdictIndex.h"
#include "learner/mecab/MecabTokenizer.h"

namespace {
// Debian's choice among the MeCab dictionaries installed, and EDICT's place.
constexpr const char* kSystemDictionary = "/var/lib/mecab/dic/debian";
constexpr const char* kSystemEdict = "/usr/share/edict/edict";
} // namespace

extern "C" __attribute__((visibility("default"))) void
teien_open_lookup(const teien::learner::LookupPlaces& places,
                  std::unique_ptr<teien::learner::Tokenizer>& tokenizer,
                  std::unique_ptr<teien::learner::Dictionary>& dictionary, std::string& failure) {
    using namespace teien::learner;
    auto mecab = MecabTokenizer::open(
        places.mecabDic.empty() ? std::filesystem::path(kSystemDictionary) : places.mecabDic,
        failure);
    if (!mecab) return;
    auto edict =
        EdictIndex::open(places.edict.empty() ? std::filesystem::path(kSystemEdict) : places.edict,
                         places.cacheFolder, failure);
    if (!edict) return;
    tokenizer = std::move(mecab);
    dictionary = std::move(edict);
}
