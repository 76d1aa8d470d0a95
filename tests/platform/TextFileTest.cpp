// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TextFile.h"

#include <gtest/gtest.h>

using namespace teien;

namespace {
// Pins down how record files are cut into lines and how lines are cut into fields, numbers and
// flags. The LineReader tests compare whole inputs through allLines, which asks atEnd before each
// read because a read at the end throws ReadError. The FieldReader tests build on the same line
// ends and read fields in file order from one reader, so a wrongly consumed character also breaks
// the checks after it.
std::vector<std::string> allLines(const std::string& bytes) {
    LineReader r(bytes);
    std::vector<std::string> out;
    while (!r.atEnd())
        out.push_back(r.readLine());
    return out;
}
} // namespace

TEST(LineReader, SplitsAtCarriageReturnsOnly) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},   // the last line may lack its end
        {"a\nb\r\n", {"a\nb"}},   // a lone LF stays in the line
        {"a\rb\r\n", {"a", "b"}}, // a lone CR ends a line
        {"\r\n\r\n", {"", ""}},   // empty lines are lines
        {"a\r\r\nb", {"a", "", "b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(allLines(c.bytes), c.lines) << c.bytes;
}

TEST(LineReader, ReadingPastTheEndFailsAndRewindStartsOver) {
    LineReader r("x\r\n");
    EXPECT_EQ(r.readLine(), "x");
    EXPECT_TRUE(r.atEnd());
    EXPECT_THROW(r.readLine(), ReadError);
    r.rewind();
    EXPECT_EQ(r.readLine(), "x");
}

TEST(FieldReader, ReadsFieldsByTheRecordRule) {
    // Blanks and the tab before a field are skipped, the comma inside the quotes is kept, and junk
    // between the closing quote and the next comma is dropped.
    FieldReader r(" 1 \r\n\t\"a, b\" junk,plain text ,\r\n\"q\"\r\n");
    EXPECT_EQ(r.readNumber(0, 255), 1);
    Field quoted = r.readField();
    EXPECT_EQ(quoted.text, "a, b");
    EXPECT_TRUE(quoted.quoted);
    EXPECT_EQ(r.readText(), "plain text");
    EXPECT_EQ(r.readText(), ""); // between the comma and the line end
    EXPECT_EQ(r.readText(), "q");
    EXPECT_TRUE(r.atEnd());
    EXPECT_THROW(r.readField(), ReadError);
}

TEST(FieldReader, NumbersAndFlags) {
    // A half rounds to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. An empty field counts
    // as 0, which fits 0 to 255 but fails 1 to 4.
    struct Case {
        std::string field;
        std::int64_t min, max;
        bool ok;
        std::int64_t value;
    } cases[] = {
        {"12", 0, 255, true, 12},    {" 12 ", 0, 255, true, 12}, {"", 0, 255, true, 0},
        {"12abc", 0, 255, true, 12}, {"2.5", 0, 255, true, 2},   {"3.5", 0, 255, true, 4},
        {"-7", -10, 10, true, -7},   {"256", 0, 255, false, 0},  {"-1", 0, 255, false, 0},
        {"abc", 0, 255, false, 0},   {"", 1, 4, false, 0},
    };
    for (const auto& c : cases) {
        FieldReader r(c.field + "\r\n");
        if (c.ok)
            EXPECT_EQ(r.readNumber(c.min, c.max), c.value) << c.field;
        else
            EXPECT_THROW(r.readNumber(c.min, c.max), ReadError) << c.field;
    }
    FieldReader flags("#TRUE#\r\n#FALSE#\r\nTRUE\r\n");
    EXPECT_TRUE(flags.readFlag());
    EXPECT_FALSE(flags.readFlag());
    EXPECT_THROW(flags.readFlag(), ReadError);
}

TEST(FieldReader, ErrorsNameTheLine) {
    FieldReader r("1\r\n2\r\nx\r\n");
    r.readNumber(0, 9);
    r.readNumber(0, 9);
    try {
        r.readNumber(0, 9);
        // Reached when the third read did not throw; EXPECT_THROW would not give access to the
        // message checked below.
        FAIL();
    } catch (const ReadError& e) {
        EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
    }
}
