// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "learner/mecab/MecabTokenizer.h"

#include "learner/Kana.h"

#include <mecab.h>
#include <strings.h>
#include <system_error>

namespace teien::learner {

namespace {

// Empty fields are kept so that positions hold: "a,,b" gives three fields, and an empty string
// gives one empty field. The views point into csv, which must outlive them.
std::vector<std::string_view> fields(std::string_view csv) {
    std::vector<std::string_view> out;
    for (std::size_t at = 0;;) {
        const std::size_t comma = csv.find(',', at);
        out.push_back(csv.substr(at, comma == csv.npos ? csv.npos : comma - at));
        if (comma == csv.npos) return out;
        at = comma + 1;
    }
}

// Both MeCab's "*" for no value and a field past the end come back empty. Unknown words may carry
// fewer features than known ones, so callers can ask for any position without checking the count.
std::string_view field(const std::vector<std::string_view>& f, std::size_t i) {
    return i < f.size() && f[i] != "*" ? f[i] : std::string_view();
}

} // namespace

Token makeToken(std::string_view surface, std::string_view features, bool unknown) {
    const auto f = fields(features);
    const std::string_view pos = field(f, 0), pos1 = field(f, 1), pos2 = field(f, 2);
    Token t;
    t.base = field(f, 6);
    // A name's reading is the one thing MeCab guesses at: none rather than a wrong one.
    const bool name = pos1 == "固有名詞" && pos2 == "人名";
    if (!unknown && !name && hasKanji(surface)) t.reading = toHiragana(field(f, 7));
    t.conjugates = pos == "動詞" || pos == "形容詞" || pos == "助動詞" ||
                   (pos == "名詞" && pos1 == "形容動詞語幹");
    // Marks the pieces that lean on the word before them. 食べている splits into 食べ, て and いる: て passes
    // as a 接続助詞 and いる as a 非自立 verb, while 食べ is an independent verb and does not.
    t.inflection = pos == "助動詞" || (pos == "動詞" && (pos1 == "接尾" || pos1 == "非自立")) ||
                   (pos == "形容詞" && pos1 == "非自立") ||
                   (pos == "助詞" && pos1 == "接続助詞" && (surface == "て" || surface == "で"));
    // MeCab makes unknown ASCII punctuation nouns.
    t.symbol = (pos == "記号" && pos1 != "アルファベット" && !hasKanji(surface)) ||
               isAllPunctuation(surface);
    return t;
}

std::unique_ptr<MecabTokenizer> MecabTokenizer::open(const std::filesystem::path& dicdir,
                                                     std::string& failure) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(dicdir / "sys.dic", ec) ||
        !std::filesystem::is_regular_file(dicdir / "dicrc", ec)) {
        failure = "MeCab's dictionary is missing from " + dicdir.string();
        return nullptr;
    }
    // The dictionary's own dicrc as the settings: no user's ~/.mecabrc or $MECABRC is read.
    std::string rc = (dicdir / "dicrc").string(), dir = dicdir.string();
    // createModel takes pointers to mutable char, so the arguments are writable arrays and strings
    // rather than literals. They have to live until the call returns. The count of 5 leaves out
    // the closing null.
    char program[] = "mecab", rcFlag[] = "-r", dirFlag[] = "-d";
    char* argv[] = {program, rcFlag, rc.data(), dirFlag, dir.data(), nullptr};
    std::unique_ptr<MecabTokenizer> out(new MecabTokenizer);
    out->model_.reset(MeCab::createModel(5, argv));
    if (!out->model_) {
        failure =
            "MeCab could not open its dictionary in " + dir + " (" + MeCab::getLastError() + ")";
        return nullptr;
    }
    // makeToken compares features with UTF-8 literals, so a dictionary in another charset would
    // match none of them. Both spellings are accepted in either case.
    const MeCab::DictionaryInfo* info = out->model_->dictionary_info();
    if (!info || !info->charset ||
        (strcasecmp(info->charset, "utf-8") != 0 && strcasecmp(info->charset, "utf8") != 0)) {
        failure = "MeCab's dictionary in " + dir + " is not in UTF-8";
        return nullptr;
    }
    out->tagger_.reset(out->model_->createTagger());
    out->lattice_.reset(out->model_->createLattice());
    if (!out->tagger_ || !out->lattice_) {
        failure = std::string("MeCab did not start (") + MeCab::getLastError() + ")";
        return nullptr;
    }
    return out;
}

MecabTokenizer::~MecabTokenizer() {
    // The tagger and lattice before the model they share.
    lattice_.reset();
    tagger_.reset();
}

// Every call reuses the one lattice, so two calls on the same tokenizer must not overlap. A failed
// parse gives an empty list.
std::vector<Token> MecabTokenizer::split(std::string_view line) {
    std::vector<Token> out;
    lattice_->set_sentence(line.data(), line.size());
    if (!tagger_->parse(lattice_.get())) return out;
    for (const MeCab::Node* node = lattice_->bos_node(); node; node = node->next) {
        // The nodes for the sentence's start and end hold no text.
        if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE) continue;
        // Offsets are in bytes and rely on MeCab's surfaces pointing into line itself. The space
        // before a word is not part of its surface, so tokens may have gaps: "猫 犬" gives 0 to 3
        // and 4 to 7.
        const std::size_t begin = static_cast<std::size_t>(node->surface - line.data());
        // A surface before the line would wrap to a huge begin and be dropped here. Testing begin
        // first keeps the subtraction from going below zero.
        if (begin > line.size() || node->length > line.size() - begin) continue;
        const std::string_view surface = line.substr(begin, node->length);
        Token t =
            makeToken(surface, node->feature ? node->feature : "", node->stat == MECAB_UNK_NODE);
        t.begin = begin;
        t.end = begin + node->length;
        out.push_back(std::move(t));
    }
    return out;
}

} // namespace teien::learner
