// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "comforts/ReadRecord.h"
#include "platform/TextFile.h"
#include "support/Files.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace teien;
using comforts::ReadRecord;
using comforts::ScenarioLines;

namespace {
// Nine lines are one more than a single byte has bits for, so the marks spill into a second byte
// and the tests cover that boundary.
const std::string kScenario =
    "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix\r\nseven\r\neight\r\nnine\r\n";

struct Opened {
    ReadRecord record;
    std::vector<std::string> warnings;
};

Opened open(const fs::path& folder, const std::string& scenario = kScenario) {
    Opened o;
    // Warnings are gathered instead of printed, so a test can check their exact text and number,
    // including that there are none.
    o.record =
        ReadRecord::open(folder, scenario, [&](const std::string& w) { o.warnings.push_back(w); });
    return o;
}

// Lowest byte first: le(9, 8) is 09 followed by seven zero bytes.
std::string le(std::uint64_t v, int size) {
    std::string out;
    for (int i = 0; i < size; ++i, v >>= 8)
        out += static_cast<char>(v & 0xFF);
    return out;
}

// A record file of this version for the 9 lines of kScenario, with lines 0 and 8 read.
std::string header(std::uint64_t lines = 9, std::uint32_t version = 1) {
    // The length 8 is given because the literal holds a NUL; without it the string would end after
    // seven characters. The header is 8 + 4 + 8 = 20 bytes.
    return std::string("TEIENRD\0", 8) + le(version, 4) + le(lines, 8);
}
const std::string kGood = header() + std::string("\x01\x01", 2);
} // namespace

TEST(ScenarioLines, CountsAndFindsLinesAsTheLineReaderReadsThem) {
    struct Case {
        std::string bytes;
        std::size_t lines;
    } cases[] = {
        {"", 0},
        {"a\r\nbc\r\n", 2},
        {"a\rbc\r", 2},        // CR alone ends a line
        {"a\nb\r\nc", 2},      // a lone LF stays inside its line; a last line without CR counts
        {"\r\n\r\n\r", 3},     // empty lines are lines
        {"a\r\r\nb\r\n\n", 4}, // an LF after CR LF starts a line of its own
        {"\n", 1},
    };
    // LineReader is the measure here: a line number found by ScenarioLines must agree with the
    // reader's own stepping, or marks would land on the wrong lines.
    for (const auto& c : cases) {
        const ScenarioLines lines(c.bytes);
        EXPECT_EQ(lines.count(), c.lines) << c.bytes;
        LineReader reader(c.bytes);
        for (std::size_t k = 0; !reader.atEnd(); ++k) {
            const std::size_t start = reader.position();
            reader.readLine();
            for (std::size_t at = start; at < reader.position(); ++at)
                EXPECT_EQ(lines.lineAt(at), k) << c.bytes << " at " << at;
        }
    }
}

TEST(ReadRecord, RoundTripMarksReadLines) {
    test::TempGame home;
    const fs::path folder = home.dir() / "data" / "read";
    Opened first = open(folder);
    // A record that does not exist yet is an ordinary start, not damage.
    EXPECT_TRUE(first.warnings.empty());
    EXPECT_EQ(first.record.lineCount(), 9u);
    EXPECT_EQ(first.record.file(), folder / (ReadRecord::keyOf(kScenario) + ".dat"));
    EXPECT_FALSE(first.record.dirty());
    EXPECT_TRUE(first.record.save()); // nothing to write
    EXPECT_FALSE(fs::exists(first.record.file()));

    first.record.markRead(0);
    first.record.markRead(8);
    first.record.markRead(9); // past the end: ignored
    EXPECT_TRUE(first.record.dirty());
    ASSERT_TRUE(first.record.save());
    EXPECT_FALSE(first.record.dirty());
    // Comparing the raw bytes pins the file format, which a save and reopen alone would not do.
    EXPECT_EQ(test::readFile(first.record.file()), kGood);

    Opened again = open(folder);
    EXPECT_TRUE(again.warnings.empty());
    // The loop runs one past the last line, so an index out of range must read as unread.
    for (std::size_t line = 0; line < 10; ++line)
        EXPECT_EQ(again.record.isRead(line), line == 0 || line == 8) << line;
    again.record.markRead(8); // already read: nothing to write
    EXPECT_FALSE(again.record.dirty());
}

TEST(ReadRecord, KeyIsTheStartOfTheScenariosHash) {
    const std::string key = ReadRecord::keyOf(kScenario);
    // 32 hex digits are the first 16 bytes of the 32-byte digest.
    EXPECT_EQ(key.size(), 32u);
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(ReadRecord::keyOf(""), "e3b0c44298fc1c149afbf4c8996fb924"); // SHA-256 of nothing
    EXPECT_NE(ReadRecord::keyOf(kScenario + "ten\r\n"), key);
    // Same length, other letters: the key depends on the content, not only on the size.
    EXPECT_NE(ReadRecord::keyOf("ONE" + kScenario.substr(3)), key);
}

TEST(ReadRecord, AChangedScenarioStartsAfresh) {
    test::TempGame home;
    Opened first = open(home.dir());
    first.record.markRead(1);
    ASSERT_TRUE(first.record.save());
    const std::string changed = kScenario + "ten\r\n";
    Opened other = open(home.dir(), changed);
    EXPECT_TRUE(other.warnings.empty());
    EXPECT_EQ(other.record.lineCount(), 10u);
    EXPECT_FALSE(other.record.isRead(1));
    EXPECT_NE(other.record.file(), first.record.file());
}

TEST(ReadRecord, ADamagedFileIsSetAsideWithOneWarning) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* fault;
    } cases[] = {
        {"empty", "", "shorter than its header"},
        {"short", kGood.substr(0, 19), "shorter than its header"},
        {"magic", "TEIENRX" + kGood.substr(7), "not a read record"},
        {"version", header(9, 2) + std::string("\x01\x01", 2), "version 2"},
        {"count", header(10) + std::string("\x01\x01", 2), "10 lines for a scenario of 9"},
        {"truncated", kGood.substr(0, 21), "21 bytes for 9 lines"},
        {"long", kGood + "x", "23 bytes for 9 lines"},
    };
    // The sizes sit just around the limits: 19 bytes is one short of the header, and 21 and 23 are
    // one off the 22 that nine lines need.
    for (const auto& c : cases) {
        test::TempGame home;
        const std::string key = ReadRecord::keyOf(kScenario);
        // A file already set aside must not block the next one: the newer damaged bytes replace
        // it.
        home.write(key + ".dat.bad", "an older one");
        home.write(key + ".dat", c.bytes);
        Opened o = open(home.dir());
        EXPECT_EQ(o.warnings,
                  std::vector<std::string>{"read record " + (home / (key + ".dat")).string() +
                                           " is damaged (" + c.fault + "); it is kept as " + key +
                                           ".dat.bad and started afresh"})
            << c.name;
        EXPECT_FALSE(home.exists(key + ".dat")) << c.name;
        EXPECT_EQ(home.read(key + ".dat.bad"), c.bytes) << c.name;
        EXPECT_EQ(o.record.lineCount(), 9u) << c.name;
        EXPECT_FALSE(o.record.isRead(0)) << c.name;
        // Started afresh: the next save writes a good record again.
        o.record.markRead(2);
        ASSERT_TRUE(o.record.save()) << c.name;
        // The save leaves a file that opens without complaint, so the damage is reported once and
        // not at each start.
        EXPECT_TRUE(open(home.dir()).warnings.empty()) << c.name;
    }
}

TEST(ReadRecord, SaveToAnUnwritableFolderFailsAndStaysDirty) {
    test::TempGame home;
    home.write("file", "x");
    // The folder's path names a regular file, so no record can be created under it. Opening does
    // not complain; only the save fails.
    Opened o = open(home / "file");
    EXPECT_TRUE(o.warnings.empty());
    o.record.markRead(3);
    EXPECT_FALSE(o.record.save());
    // The mark is kept in memory and still counts as unsaved, so a later save can try again.
    EXPECT_TRUE(o.record.dirty());
    EXPECT_TRUE(o.record.isRead(3));
}
