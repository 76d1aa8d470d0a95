// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The look-up module: MeCab and EDICT's index, opened for the core (learner/LookupModule.h).
#include "learner/LookupModule.h"
#include "learner/mecab/EdictIndex.h"
#include "learner/mecab/MappedPages.h"
#include "learner/mecab/MecabTokenizer.h"

namespace {
// Debian's choice among the MeCab dictionaries installed, and EDICT's place.
constexpr const char* kSystemDictionary = "/var/lib/mecab/dic/debian";
constexpr const char* kSystemEdict = "/usr/share/edict/edict";

// MeCab, asked once for each new line; the pages of its dictionary it mapped to split it are
// let go once it has.
class LineTokenizer final : public teien::learner::Tokenizer {
  public:
    LineTokenizer(std::unique_ptr<teien::learner::MecabTokenizer> mecab,
                  teien::learner::MappedPages pages)
        : mecab_(std::move(mecab)), pages_(std::move(pages)) {}
    std::vector<teien::learner::Token> split(std::string_view line) override {
        std::vector<teien::learner::Token> tokens = mecab_->split(line);
        pages_.release();
        return tokens;
    }

  private:
    std::unique_ptr<teien::learner::MecabTokenizer> mecab_;
    teien::learner::MappedPages pages_;
};
} // namespace

extern "C" __attribute__((visibility("default"))) void
teien_open_lookup(const teien::learner::LookupPlaces& places,
                  std::unique_ptr<teien::learner::Tokenizer>& tokenizer,
                  std::unique_ptr<teien::learner::Dictionary>& dictionary, std::string& failure) {
    using namespace teien::learner;
    const std::filesystem::path dicdir =
        places.mecabDic.empty() ? std::filesystem::path(kSystemDictionary) : places.mecabDic;
    auto mecab = MecabTokenizer::open(dicdir, failure);
    if (!mecab) return;
    auto edict =
        EdictIndex::open(places.edict.empty() ? std::filesystem::path(kSystemEdict) : places.edict,
                         places.cacheFolder, failure);
    if (!edict) return;
    MappedPages pages;
    pages.addFilesIn(dicdir);
    tokenizer = std::make_unique<LineTokenizer>(std::move(mecab), std::move(pages));
    dictionary = std::move(edict);
}
