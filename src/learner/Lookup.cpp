// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "learner/Lookup.h"

#include "learner/LookupModule.h"
#include "learner/Ruby.h"
#include "learner/Words.h"
#include "library/UserFolders.h"
#include "platform/Module.h"

#include <deque>

namespace teien::learner {

// Answers words and readings for a line using a tokenizer and a dictionary that a loaded module
// supplies. Both requests first go through open, which tries the module a single time, and then
// through tokens, which keeps the split of recent lines so that the second request for a line need
// not split it again. If open fails, both return empty lists and failure holds the reason; before
// the first request it is still empty.
std::size_t Match::senseCount() const {
    std::size_t n = 0;
    for (const Entry& e : entries)
        n += e.senses.size();
    return n;
}

namespace {

constexpr const char* kInstall =
    "install mecab-ipadic-utf8 and edict (sudo apt-get install mecab-ipadic-utf8 edict)";

// A reader asks for a line's words and then its readings, and comes back to the last lines.
constexpr std::size_t kLinesKept = 4;

class ModuleLookup final : public Lookup {
  public:
    explicit ModuleLookup(LookupPlaces places) : places_(std::move(places)) {}

    std::vector<Match> words(std::string_view line) override {
        if (!open()) return {};
        return findWords(line, tokens(line), *dictionary_);
    }
    std::vector<Ruby> readings(std::string_view line) override {
        if (!open()) return {};
        return findReadings(line, tokens(line));
    }
    const std::string& failure() const override { return failure_; }

  private:
    bool open() {
        if (opened_) return tokenizer_ && dictionary_;
        // Set before the attempt, so a module that failed is not tried again for each line.
        opened_ = true;
        if (places_.cacheFolder.empty()) places_.cacheFolder = library::cacheDir();
        std::string why;
        const auto openLookup = reinterpret_cast<TeienOpenLookup>(
            media::moduleSymbol(TEIEN_LOOKUP_MODULE, "teien_open_lookup", why));
        if (!openLookup)
            why = "the look-up module could not be loaded (" + why + ")";
        else
            openLookup(places_, tokenizer_, dictionary_, why);
        if (tokenizer_ && dictionary_) return true;
        // One half without the other is of no use, so both are dropped and later calls keep
        // answering false.
        tokenizer_.reset();
        dictionary_.reset();
        failure_ =
            "Nothing can be looked up: " + (why.empty() ? "the look-up did not start" : why) +
            "; " + kInstall + ".";
        return false;
    }

    // The newest split stands first. A hit does not move its line forward, so a fifth line pushes
    // out the one added longest ago, even if it was just asked for. The reference holds only until
    // its line is pushed out.
    const std::vector<Token>& tokens(std::string_view line) {
        for (const auto& [text, tokens] : kept_)
            if (text == line) return tokens;
        if (kept_.size() == kLinesKept) kept_.pop_back();
        kept_.emplace_front(std::string(line), tokenizer_->split(line));
        return kept_.front().second;
    }

    LookupPlaces places_;
    bool opened_ = false;
    std::string failure_;
    std::unique_ptr<Tokenizer> tokenizer_;
    std::unique_ptr<Dictionary> dictionary_;
    std::deque<std::pair<std::string, std::vector<Token>>> kept_;
};

} // namespace

std::unique_ptr<Lookup> makeLookup(LookupPlaces places) {
    return std::make_unique<ModuleLookup>(std::move(places));
}

} // namespace teien::learner
