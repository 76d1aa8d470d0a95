// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// MeCab with an IPA dictionary in UTF-8, its nodes made tokens.
#include "learner/Lookup.h"

#include <filesystem>
#include <memory>

namespace MeCab {
class Model;
class Tagger;
class Lattice;
} // namespace MeCab

namespace teien::learner {

class MecabTokenizer final : public Tokenizer {
  public:
    // MeCab on the dictionary folder dicdir, its own dicrc its only settings; null with the
    // reason in failure.
    static std::unique_ptr<MecabTokenizer> open(const std::filesystem::path& dicdir,
                                                std::string& failure);
    ~MecabTokenizer() override;
    std::vector<Token> split(std::string_view line) override;

  private:
    MecabTokenizer() = default;
    std::unique_ptr<MeCab::Model> model_;
    std::unique_ptr<MeCab::Tagger> tagger_;
    std::unique_ptr<MeCab::Lattice> lattice_;
};

// A token of MeCab's from its surface and its IPA dictionary features (part of speech, three
// subdivisions, conjugation type and form, dictionary form, reading, pronunciation).
Token makeToken(std::string_view surface, std::string_view features, bool unknown);

} // namespace teien::learner
