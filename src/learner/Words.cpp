// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "learner/Words.h"

#include "learner/Kana.h"

#include <algorithm>

namespace teien::learner {

namespace {

// Longer runs of tokens are compounds no dictionary holds.
constexpr std::size_t kLongestRun = 8;

std::string_view surfaceOf(std::string_view line, const Token& t) {
    return line.substr(t.begin, t.end - t.begin);
}

// The page's own reading of tokens first..last from MeCab, or "" when one has none.
std::string tokensReading(std::string_view line, const std::vector<Token>& tokens,
                          std::size_t first, std::size_t last) {
    std::string out;
    for (std::size_t k = first; k <= last; ++k) {
        const std::string_view surface = surfaceOf(line, tokens[k]);
        if (!tokens[k].reading.empty())
            out += tokens[k].reading;
        else if (isAllKana(surface))
            out += toHiragana(surface);
        else
            return "";
    }
    return out;
}

std::string entryReading(const Entry& e) {
    return toHiragana(e.reading.empty() ? e.headword : e.reading);
}

void preferReading(std::vector<Entry>& entries, const std::string& reading) {
    if (reading.empty()) return;
    std::stable_partition(entries.begin(), entries.end(),
                          [&reading](const Entry& e) { return toHiragana(e.reading) == reading; });
}

} // namespace

std::vector<Entry> findEntries(const Dictionary& dictionary, std::string_view key) {
    std::vector<Entry> entries = dictionary.find(key);
    if (!isAllKana(key)) return entries;
    if (entries.empty() && hasKatakana(key)) entries = dictionary.find(toHiragana(key));
    // Common words first still, then those written as the page writes them: は the particle
    // before 歯, but 此れ before これ the interjection.
    std::stable_sort(entries.begin(), entries.end(), [key](const Entry& a, const Entry& b) {
        if (a.common != b.common) return a.common;
        return a.headword == key && b.headword != key;
    });
    return entries;
}

std::vector<Match> findWords(std::string_view line, const std::vector<Token>& tokens,
                             const Dictionary& dictionary) {
    std::vector<Match> out;
    const std::size_t n = tokens.size();
    for (std::size_t i = 0; i < n;) {
        if (tokens[i].symbol) {
            ++i;
            continue;
        }
        std::size_t limit = i;
        while (limit < n && limit - i < kLongestRun && !tokens[limit].symbol)
            ++limit;
        Match m;
        std::size_t last = i;
        for (std::size_t j = limit; j-- > i && m.entries.empty();) {
            const std::string_view run =
                line.substr(tokens[i].begin, tokens[j].end - tokens[i].begin);
            // A conjugated word is found by its dictionary form first: 来た is 来る, not 来.
            // An inflection put back in its dictionary form would make a word of it alone:
            // 食べられなかった is 食べる, not 食べられる.
            const Token& end = tokens[j];
            std::vector<std::string> keys{std::string(run)};
            if ((j == i || !end.inflection) && !end.base.empty() &&
                end.base != surfaceOf(line, end))
                keys.insert(keys.begin(),
                            std::string(line.substr(tokens[i].begin, end.begin - tokens[i].begin)) +
                                end.base);
            // Tokens of kana, or ending in an inflection, make a word written so, never one
            // only read so: した is する made past, not 下; がいい is が and いい, not 外囲.
            const bool writtenOnly = j > i && (end.inflection || isAllKana(run));
            for (const std::string& key : keys) {
                m.entries = findEntries(dictionary, key);
                if (writtenOnly)
                    std::erase_if(m.entries, [&key](const Entry& e) { return e.headword != key; });
                if (m.entries.empty()) continue;
                // Of the words written so, the one MeCab reads there: 彼 as かれ before あれ.
                // Tokens together are one word only when read as MeCab reads them: 今日は is
                // きょう and は, not こんにちは.
                if (key == run && hasKanji(key)) {
                    const std::string reading = tokensReading(line, tokens, i, j);
                    preferReading(m.entries, reading);
                    if (j > i && !reading.empty() && toHiragana(m.entries[0].reading) != reading)
                        m.entries.clear();
                }
                if (m.entries.empty()) continue;
                m.lemma = key;
                last = j;
                break;
            }
        }
        if (m.entries.empty())
            m.lemma =
                tokens[i].base.empty() ? std::string(surfaceOf(line, tokens[i])) : tokens[i].base;
        if (tokens[last].conjugates)
            while (last + 1 < n && tokens[last + 1].inflection && !tokens[last + 1].symbol)
                ++last;
        m.begin = tokens[i].begin;
        m.end = tokens[last].end;
        m.reading = m.entries.empty() ? tokensReading(line, tokens, i, last)
                                      : entryReading(m.entries.front());
        out.push_back(std::move(m));
        i = last + 1;
    }
    return out;
}

} // namespace teien::learner
