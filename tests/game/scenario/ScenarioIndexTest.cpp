// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/scenario/ScenarioIndex.h"
#include "platform/TextFile.h"

#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace teien;

namespace {
// The scans from the top the index stands in for.
std::optional<std::size_t> scanLabel(const std::string& bytes, const std::string& target) {
    // Reads the text line by line and stops at the first match, so an earlier duplicate wins. The
    // result is the reader's position after the whole matching line, its line end included, which
    // is where the story would read on.
    LineReader r(bytes);
    while (!r.atEnd()) {
        const std::string line = r.readLine();
        // The comparison takes the rest of the line up to its end, so "trail" does not match
        // ".trail ", and a line holding just "." matches the empty target.
        if (!line.empty() && line[0] == '.' && line.compare(1, std::string::npos, target) == 0)
            return r.position();
    }
    return std::nullopt;
}

std::optional<std::size_t> scanSavePoint(const std::string& bytes, const std::string& key) {
    // The same walk as scanLabel, but the first character may be anything: "xp 7" answers to "p 7"
    // just as ".p 7" does.
    LineReader r(bytes);
    while (!r.atEnd()) {
        const std::string line = r.readLine();
        // An empty line must be passed over first, since compare(1, ...) throws std::out_of_range
        // when the string has no character at all.
        if (!line.empty() && line.compare(1, std::string::npos, key) == 0) return r.position();
    }
    return std::nullopt;
}

// Every line's text from its second character, and a few texts that are in no line.
std::vector<std::string> keysOf(const std::string& bytes) {
    // The fixed texts are tried on every input. The empty one matches a line of a single
    // character.
    std::vector<std::string> keys = {"", "p ", "missing", "p 7", "h 1"};
    LineReader r(bytes);
    while (!r.atEnd()) {
        const std::string line = r.readLine();
        if (!line.empty()) keys.push_back(line.substr(1));
        // The whole line is a key too. From "p 8" this asks for a save point whose text sits one
        // character too early, which both the index and the scan must refuse.
        keys.push_back(line);
    }
    return keys;
}

// Builds one index and asks it for every key that keysOf draws from the same text, so duplicates,
// odd line ends and keys that match nothing are all checked against the scans.
void expectSameAsScan(const std::string& bytes) {
    const ScenarioIndex index(bytes);
    for (const auto& key : keysOf(bytes)) {
        EXPECT_EQ(index.label(key), scanLabel(bytes, key)) << "label \"" << key << "\"";
        // rfind with position 0 is a test for the beginning. Save points are compared just for
        // keys that start with "p ".
        if (key.rfind("p ", 0) == 0) {
            EXPECT_EQ(index.savePoint(key), scanSavePoint(bytes, key)) << "save \"" << key << "\"";
        }
    }
}

// The offset just behind the first occurrence of the line, which must be in the text. In kTricky
// ".dup\r\n" begins at 14 (8 bytes of ".start\r\n" and 6 of "text\r\n"), so the result is 20
// although a second ".dup" follows.
std::size_t after(const std::string& bytes, const std::string& line) {
    return bytes.find(line) + line.size();
}

// A CR ends a line and takes an LF right behind it along, while an LF elsewhere is part of the
// text. So ".lone\nLF" is one line, ".cr\r\r\n" is a label and an empty line, and
// ".afterlf\n.last" is one last line without an end.
const std::string kTricky = ".start\r\n"
                            "text\r\n"
                            ".dup\r\n"
                            "between\r\n"
                            ".dup\r\n"
                            ".trail \r\n"
                            ".trail\r\n"
                            ".lone\nLF\r\n"
                            ".lone\r\n"
                            ".p 07\r\n"
                            "xp 7\r\n"
                            ".p 7\r\n"
                            "p 8\r\n"
                            "..p 9\r\n"
                            "\r\n"
                            ".\r\n"
                            ".h 03\r\n"
                            ".h 3\r\n"
                            ".cr\r\r\n"
                            "\n.afterlf\r\n"
                            ".afterlf\n"
                            ".last";
} // namespace

TEST(ScenarioIndex, FindsWhatAScanFromTheTopFinds) {
    expectSameAsScan(kTricky);
    expectSameAsScan("");
    expectSameAsScan(".only");
    expectSameAsScan("\r\n\r\n.\r\n");
    // Read as ".a", ".b\n", ".c" and "\n": a CR by itself, an LF before a CR, and an LF left over
    // at the end.
    expectSameAsScan(".a\r.b\n\r.c\r\n\n");
}

TEST(ScenarioIndex, FirstLabelWinsAndBlanksCount) {
    const ScenarioIndex index(kTricky);
    EXPECT_EQ(index.label("dup"), after(kTricky, ".dup\r\n"));
    EXPECT_EQ(index.label("trail"), after(kTricky, ".trail\r\n"));
    EXPECT_EQ(index.label("trail "), after(kTricky, ".trail \r\n"));
    EXPECT_EQ(index.label("lone"), after(kTricky, ".lone\r\n"));
    EXPECT_EQ(index.label("lone\nLF"), after(kTricky, ".lone\nLF\r\n"));
    EXPECT_EQ(index.label(""), after(kTricky, "\r\n.\r\n"));
    EXPECT_EQ(index.label("afterlf"), std::nullopt); // each such line holds an LF
    EXPECT_EQ(index.label("last"), std::nullopt);    // the LF before it does not end a line
    // The last line has no CR, so the position after it is the end of the text.
    EXPECT_EQ(index.label("afterlf\n.last"), kTricky.size());
    // The second CR is no LF, so it is not taken with the first. The position stays between them
    // and the next line read is empty.
    EXPECT_EQ(index.label("cr"), after(kTricky, ".cr\r"));
    EXPECT_EQ(index.label("Dup"), std::nullopt);
}

TEST(ScenarioIndex, SavePointsIgnoreTheFirstCharacterButNotLeadingZeros) {
    const ScenarioIndex index(kTricky);
    // ".p 07" comes earlier but differs as text, and "xp 7" comes before ".p 7", so the x line
    // wins.
    EXPECT_EQ(index.savePoint("p 7"), after(kTricky, "xp 7\r\n"));
    EXPECT_EQ(index.savePoint("p 9"), std::nullopt); // "..p 9" holds ".p 9" from its second
    EXPECT_EQ(index.savePoint("p 8"), std::nullopt);
    const std::string zero = ".p 07\r\n.p 70\r\n";
    // Neither "p 07" nor "p 70" equals "p 7": numbers are not parsed, and a common beginning is
    // not enough.
    EXPECT_EQ(ScenarioIndex(zero).savePoint("p 7"), std::nullopt);
}

TEST(ScenarioIndex, SceneMarksAreMatchedAsText) {
    const ScenarioIndex index(kTricky);
    // ".h 03" stands before ".h 3" and must be passed over, as the number is turned into the text
    // "3".
    EXPECT_EQ(index.sceneMark(3), after(kTricky, ".h 3\r\n"));
    EXPECT_EQ(index.sceneMark(1), std::nullopt);
}

TEST(ScenarioIndex, AgreesWithAScanOnRandomFiles) {
    // A fixed seed repeats the same files on each run, so a failure can be reproduced.
    std::mt19937 rng(7);
    // Four of the twelve characters are CR or LF, and the others are those that labels, save
    // points and scene marks are made of, so short random texts hit many line ends and near
    // matches.
    const std::string alphabet = "..pph 7\r\r\n\n0";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1), length(0, 80);
    for (int i = 0; i < 300; ++i) {
        std::string bytes;
        for (std::size_t n = length(rng); n > 0; --n)
            bytes += alphabet[pick(rng)];
        expectSameAsScan(bytes);
    }
}

TEST(ScenarioSource, IsKeptWhileTheFileIsUnchanged) {
    const fs::path dir = fs::temp_directory_path() / ("teien-index-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "datafile";
    std::ofstream(file, std::ios::binary) << ".a\r\ntext\r\n";
    const auto first = ScenarioSourceOf(file);
    EXPECT_EQ(ScenarioSourceOf(file), first);
    // The index belongs to the kept source, so asking again gives the very same object instead of
    // building a second one.
    EXPECT_EQ(&ScenarioSourceOf(file)->index(), &first->index());

    // Both contents are 10 bytes long, so the size cannot tell that the file was changed.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << ".b\r\ntext\r\n";
    // Two writes may fall within one step of the file system's clock. Moving the time on by five
    // seconds makes the change certain to be seen.
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
    const auto sameSize = ScenarioSourceOf(file);
    EXPECT_NE(sameSize, first);
    EXPECT_EQ(sameSize->bytes(), ".b\r\ntext\r\n");
    EXPECT_TRUE(sameSize->index().label("b"));

    // Now the size changes as well, from 10 bytes to 4.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << ".c\r\n";
    EXPECT_EQ(ScenarioSourceOf(file)->bytes(), ".c\r\n");
    fs::remove_all(dir);
    // Once the file is gone the kept source must not be handed out in its place.
    EXPECT_THROW(ScenarioSourceOf(file), std::system_error);
}
