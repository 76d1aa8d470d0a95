// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The names other tools leave on disk for CP932 names, made by the tools themselves.
#include "platform/Mangling.h"
#include "platform/GameFolder.h"
#include "platform/Sjis.h"
#include "support/ArchiveWriter.h"
#include "support/Command.h"
#include "support/Harness.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace fs = std::filesystem;
using namespace teien;
using mangling::Kind;

namespace {

std::string cp(const std::string& utf8) {
    return sjis::fromUtf8(utf8);
}

std::string hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Every file below dir, "/" between folders, as raw bytes.
std::set<std::string> filesUnder(const fs::path& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out.insert(e.path().lexically_relative(dir).string());
    return out;
}

// A tool that unpacks an archive the way a player might have.
struct Tool {
    const char* name;
    std::string (*archive)(const test::ArchiveEntries&);
    const char* command; // run in the folder to fill, "{}" standing for the archive
    std::set<Kind> kinds;
};

std::string zip(const test::ArchiveEntries& e) {
    return test::zipArchive(e);
}
std::string lzh0(const test::ArchiveEntries& e) {
    return test::lzhArchive(e, 0);
}
std::string lzh1(const test::ArchiveEntries& e) {
    return test::lzhArchive(e, 1);
}
std::string lzh2(const test::ArchiveEntries& e) {
    return test::lzhArchive(e, 2);
}

const Tool kTools[] = {
    // unzip ends with 1 when it warns that the names hold backslashes.
    {"unzip", zip, "unzip -q {} || [ $? = 1 ]", {Kind::Unzip, Kind::UnzipSplit}},
    {"unzip C.UTF-8",
     zip,
     "LC_ALL=C.UTF-8 unzip -q {} || [ $? = 1 ]",
     {Kind::Unzip, Kind::UnzipSplit}},
    {"python3 zipfile", zip, "python3 -m zipfile -e {} .", {Kind::Cp437}},
    // unar guesses Windows-1252 by itself for a few short names; named here to be sure.
    {"unar", zip, "unar -q -D -e windows-1252 {}", {Kind::Cp1252}},
    {"lhasa level 0",
     lzh0,
     "lhasa xq {}",
     {Kind::LhasaSplit, Kind::LhasaLowered, Kind::LhasaSplitLowered}},
    // A level-1 header keeps the folders apart, and lhasa drops the name's part before a 0x5C.
    {"lhasa level 1",
     lzh1,
     "lhasa xq {}",
     {Kind::LhasaSplit, Kind::LhasaTail, Kind::LhasaLowered, Kind::LhasaTailLowered}},
    {"lhasa level 2", lzh2, "lhasa xq {}", {Kind::LhasaLowered}},
};

// Unpacks entries with the tool into a new folder of game; returns that folder.
fs::path unpack(const test::TempGame& game, const Tool& tool, const test::ArchiveEntries& entries,
                const std::string& folder) {
    const fs::path out = game.dir() / folder;
    fs::create_directories(out);
    const fs::path archive = game.dir() / (folder + ".arc");
    test::writeBytes(archive, tool.archive(entries));
    std::string command = tool.command;
    command.replace(command.find("{}"), 2, "'" + archive.string() + "'");
    const auto r = test::runCommand("cd '" + out.string() + "' && (LC_ALL=C " + command + ") 2>&1");
    EXPECT_EQ(r.status, 0) << tool.name << ": " << r.output;
    return out;
}

} // namespace

TEST(Mangling, EachByteAsTheRealToolWritesIt) {
    // One name for every byte but the separators, inside a name that keeps lhasa from lowering it
    // and unzip from taking a last ";" for a VMS version.
    test::ArchiveEntries entries;
    std::vector<std::string> names;
    for (int b = 0x20; b < 0x100; ++b)
        if (b != '/' && b != '\\' && b != 0x7F) {
            names.push_back("b" + hex(std::string(1, static_cast<char>(b))) + "_" +
                            std::string(1, static_cast<char>(b)) + "_");
            entries.push_back({names.back(), "x"});
        }
    const struct {
        const Tool& tool;
        Kind kind;
    } cases[] = {{kTools[0], Kind::Unzip},
                 {kTools[1], Kind::Unzip},
                 {kTools[2], Kind::Cp437},
                 {kTools[3], Kind::Cp1252},
                 {kTools[4], Kind::LhasaSplit}};
    for (const auto& c : cases) {
        test::TempGame game("check/base");
        const fs::path out = unpack(game, c.tool, entries, "x");
        std::set<std::string> expected;
        for (const std::string& n : names)
            expected.insert(mangling::formOf(c.kind, n).bytes);
        EXPECT_EQ(filesUnder(out), expected) << c.tool.name;
    }
}

TEST(Mangling, KnownNames) {
    struct Case {
        Kind kind;
        std::string name; // UTF-8
        std::string stored;
    } cases[] = {
        {Kind::Unzip, "題名.jpg", "\xE6\xDE\xFB+.jpg"},
        {Kind::Unzip, "表.jpg", "\xF2\\.jpg"},
        {Kind::UnzipSplit, "表.jpg", "\xF2/.jpg"},
        {Kind::Cp437, "題名.jpg", "æΦû╝.jpg"},
        {Kind::Cp437, "能.bmp", "ö\\.bmp"},
        {Kind::Cp1252, "題名.jpg", "‘è–¼.jpg"},
        {Kind::Cp1252, "お断り.bmp", "‚¨’f‚è.bmp"},
        {Kind::Cp1252, "ー", "\xC2\x81[" /* 0x81 is undefined: U+0081 */},
        {Kind::LhasaSplit, "ソウマ.mid", "\x83/\x83\x45\x83}.mid"},
        {Kind::LhasaSplitLowered, "ソウマ.MID", "\x83/\x83\x65\x83}.mid"},
        {Kind::LhasaLowered, "ソウマ.MID", "\x83\\\x83\x65\x83}.mid"},
        {Kind::LhasaTail, "表示.bmp", "\x8E\xA6.bmp"},
        {Kind::LhasaTailLowered, "アソウマ.MID", "\x83\x65\x83}.mid"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hex(mangling::formOf(c.kind, cp(c.name)).bytes), hex(c.stored)) << c.name;
    // Only what differs from the name itself, each form once; lowering only without a-z.
    EXPECT_TRUE(mangling::forms("Data.BMP").empty());
    std::vector<Kind> kinds;
    for (const auto& f : mangling::forms(cp("ソウマ.mid")))
        kinds.push_back(f.kind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Unzip, Kind::UnzipSplit, Kind::Cp437, Kind::Cp1252,
                                        Kind::LhasaSplit, Kind::LhasaTail}));
    EXPECT_EQ(mangling::forms(cp("アイ.BMP")).back().kind, Kind::LhasaLowered);
}

TEST(Mangling, ShownBytes) {
    EXPECT_EQ(mangling::shownBytes("\xE6\xDE\xFB+.jpg"), "\\xE6\\xDE\\xFB+.jpg");
    EXPECT_EQ(mangling::shownBytes("æΦû╝.jpg"), "æΦû╝.jpg");
    EXPECT_EQ(mangling::shownBytes("\x83/\xE3\x82\xA6"), "\\x83/ウ");
    EXPECT_EQ(mangling::shownBytes("\xE2\\\xE2\x45"), "\\xE2\\x5C\\xE2E");
    EXPECT_EQ(mangling::shownBytes("\xED\xA0\x80"), "\\xED\\xA0\\x80"); // a lone surrogate
}

// Names the game asks for, and the name of the archive entry that must answer.
struct Asked {
    const char* gamePath; // UTF-8
    const char* entry;    // UTF-8
};

const Asked kAsked[] = {
    {"Data\\題名.jpg", "Data/題名.jpg"},
    {"DATA\\題字.JPG", "Data/題字.jpg"},
    {"data\\お断り.bmp", "Data/お断り.bmp"},
    {"Data\\表.jpg", "Data/表.jpg"},                         // 95 5C
    {"Data\\能力.BMP", "Data/能力.bmp"},                     // 94 5C
    {"midi\\ソウマのテーマ.mid", "midi/ソウマのテーマ.mid"}, // 83 5C
    {"ICON\\アイコン.BMP", "ICON/アイコン.BMP"},             // second bytes A, C, R
    {"ソフト.txt", "ソフト.txt"},                            // a name without a folder
    {"Data\\nothing.jpg", "Data/nothing.jpg"},
};

TEST(Mangling, GameFolderFindsWhatEachToolLeft) {
    for (const Tool& tool : kTools) {
        test::ArchiveEntries entries;
        for (const Asked& a : kAsked) {
            std::string name = cp(a.entry);
            // MS-DOS LHA wrote the whole path in the name, "\" between folders.
            if (tool.archive == lzh0) std::replace(name.begin(), name.end(), '/', '\\');
            entries.push_back({name, a.entry});
        }
        test::TempGame game("check/base");
        GameFolder folder(unpack(game, tool, entries, "g"));
        for (const Asked& a : kAsked) {
            const Lookup found = folder.findDetailed(cp(a.gamePath));
            ASSERT_FALSE(found.path.empty()) << tool.name << ": " << a.gamePath;
            EXPECT_EQ(readFileBytes(found.path), a.entry) << tool.name << ": " << a.gamePath;
            EXPECT_EQ(folder.find(cp(a.gamePath)), found.path);
            for (const MangledName& m : found.mangled)
                EXPECT_TRUE(tool.kinds.count(m.kind)) << tool.name << ": " << a.gamePath;
            const std::string_view p = a.gamePath;
            if (std::all_of(p.begin(), p.end(), [](char ch) { return (ch & 0x80) == 0; })) {
                EXPECT_TRUE(found.mangled.empty()) << tool.name << ": " << a.gamePath;
            }
        }
        // A name that only looks like a mangled one is not taken for it.
        EXPECT_TRUE(folder.find(cp("Data\\題名X.jpg")).empty()) << tool.name;
    }
}

TEST(Mangling, NamesMadeOnDisk) {
    test::TempGame game("check/base");
    const fs::path d = game.dir() / "Data";
    auto make = [&](const std::string& rel) {
        fs::create_directories((d / rel).parent_path());
        std::ofstream(d / rel) << rel;
    };
    make("\xE6\xDE\xFB+.jpg"); // 題名.jpg by unzip
    make("\x95/\x8E\xA6.bmp"); // 表示.bmp split by lhasa
    make("\xE2\x41.jpg");      // ア (83 41) by unzip: "A" is no letter of the name
    make("\xE3\x83\xA9.jpg");  // ラ in UTF-8, found directly
    make("\xE2\xEB.jpg");      // ラ (83 89) by unzip: the direct name wins
    GameFolder folder(game.dir());
    struct Case {
        const char* gamePath;
        std::string path; // below Data; empty when not found
        std::vector<Kind> kinds;
        std::string stored;
    } cases[] = {
        {"Data\\題名.jpg", "\xE6\xDE\xFB+.jpg", {Kind::Unzip}, "\xE6\xDE\xFB+.jpg"},
        {"DATA\\題名.JPG", "\xE6\xDE\xFB+.jpg", {Kind::Unzip}, "\xE6\xDE\xFB+.jpg"},
        {"Data\\表示.BMP", "\x95/\x8E\xA6.bmp", {Kind::LhasaSplit}, "\x95/\x8E\xA6.bmp"},
        {"Data\\ア.jpg", "\xE2\x41.jpg", {Kind::Unzip}, "\xE2\x41.jpg"},
        {"Data\\ヂ.jpg", "", {}, ""}, // 83 61: unzip leaves "\xE2a", not "\xE2A"
        {"Data\\ラ.jpg", "\xE3\x83\xA9.jpg", {}, ""},
    };
    for (const Case& c : cases) {
        const Lookup found = folder.findDetailed(cp(c.gamePath));
        EXPECT_EQ(found.path, c.path.empty() ? fs::path() : d / c.path) << c.gamePath;
        std::vector<Kind> kinds;
        for (const MangledName& m : found.mangled) {
            kinds.push_back(m.kind);
            EXPECT_EQ(hex(m.stored), hex(c.stored)) << c.gamePath;
            EXPECT_EQ(m.component, cp(c.gamePath).substr(5)) << c.gamePath;
        }
        EXPECT_EQ(kinds, c.kinds) << c.gamePath;
    }
}
