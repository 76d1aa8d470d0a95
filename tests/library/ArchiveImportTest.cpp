// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/ArchiveImport.h"
#include "platform/Sjis.h"
#include "support/ArchiveWriter.h"
#include "support/Command.h"
#include "support/Files.h"

#include <QTemporaryDir>
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using teien::library::importArchive;
using teien::library::ImportOptions;
using teien::library::ImportResult;
using teien::test::ArchiveEntries;
using teien::test::ArchiveEntry;
using teien::test::readFile;
using Type = ArchiveEntry::Type;

// A game under a top folder, its names in CP932 with 0x5C second bytes (表 95 5C, ソ 83 5C,
// 能 94 5C) and half-width katakana that would also read as UTF-8 (ﾃｽ C3 BD, "ý").
const std::string kTop = "\x95\x5C\x83\x51\x81\x5B\x83\x80"; // 表ゲーム
// Names and contents are raw CP932 bytes. The contents are 6, 7 and 6 bytes long, which the
// progress totals rely on.
const std::vector<std::pair<std::string, std::string>> kGame = {
    {kTop + "/datafile", "\x83\x5C\x95\x5C\r\n"},
    {kTop + "/Data/\x83\x5C\x94\x5C.jpg", "picture"},
    {kTop + "/\xC3\xBD.txt", "readme"},
};

// Gives the name an imported file should have on disk, which is UTF-8 whatever the archive used.
std::string utf8(const std::string& cp932) {
    return teien::sjis::toUtf8(cp932);
}

// The game's files as archive entries, the names in either encoding and the UTF-8 flag set to
// agree with it.
ArchiveEntries gameEntries(bool asUtf8, char separator = '/') {
    ArchiveEntries out;
    for (const auto& [name, content] : kGame) {
        std::string n = asUtf8 ? utf8(name) : name;
        // Replacing bytes is sound in CP932, as "/" (2F) is below the range of second bytes. With
        // "\" (5C) as separator the result holds both real separators and the 5C inside 表, which a
        // reader must tell apart.
        std::replace(n.begin(), n.end(), '/', separator);
        out.push_back({n, content, Type::File, asUtf8});
    }
    return out;
}

// Gives each test a temporary folder of its own: archives lie directly in it and the library in
// games below it. Both go when the fixture does.
class ArchiveImport : public ::testing::Test {
  protected:
    fs::path dir() const { return fs::path(tmp_.path().toStdString()); }
    fs::path games() const { return dir() / "games"; }

    fs::path write(const std::string& name, const std::string& bytes) const {
        teien::test::writeBytes(dir() / name, bytes);
        return dir() / name;
    }

    // Takes the options by value and sets gamesDir itself, so a test cannot import outside its
    // temporary folder by leaving it out.
    ImportResult import(const fs::path& archive, ImportOptions options = {}) const {
        options.gamesDir = games();
        return importArchive(archive, options);
    }

    // What the library holds: the folders' names, hidden ones too.
    std::vector<std::string> library() const {
        std::vector<std::string> names;
        std::error_code ec;
        // With the error code given, a games folder that does not exist yields an empty list, not
        // an exception; tests of failed imports count on that. The names are sorted below because
        // a folder is listed in no fixed order.
        for (const auto& e : fs::directory_iterator(games(), ec))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    QTemporaryDir tmp_;
};

// make gets the test's temporary folder and returns the archive's path. The label becomes part of
// the test's name.
struct FormatCase {
    const char* label;
    std::function<fs::path(const fs::path& dir)> make; // writes the archive into dir
};

// Joins the fixture's folders and helpers with the parameter, so one test body runs over each
// format.
class ArchiveFormats : public ArchiveImport, public ::testing::WithParamInterface<FormatCase> {};

fs::path writeTo(const fs::path& file, const std::string& bytes) {
    teien::test::writeBytes(file, bytes);
    return file;
}

// The same game in each container. Names, separators and header levels differ, while the imported
// result must not.
const FormatCase kFormats[] = {
    {"zip_cp932",
     [](const fs::path& d) {
         return writeTo(d / "g.zip", teien::test::zipArchive(gameEntries(false)));
     }},
    {"zip_utf8_flag",
     [](const fs::path& d) {
         return writeTo(d / "g.zip", teien::test::zipArchive(gameEntries(true)));
     }},
    // A Mac's ZIP: UTF-8 names without the flag, read as UTF-8 where they are not CP932.
    {"zip_utf8_no_flag",
     [](const fs::path& d) {
         ArchiveEntries e = gameEntries(true);
         // The search minds case, so "Data" matches the picture's path but not "datafile". With
         // the line after the loop, which flags the last entry, datafile is the one name left
         // without the flag.
         for (ArchiveEntry& x : e)
             x.utf8 = x.name.find("Data") != std::string::npos;
         e.back().utf8 = true; // ﾃｽ in UTF-8 is valid CP932 as well: it needs the flag
         return writeTo(d / "g.zip", teien::test::zipArchive(e));
     }},
    {"lzh_level0",
     [](const fs::path& d) {
         // The folders are part of the name here, parted by "\", next to names whose second bytes
         // are the same 5C.
         return writeTo(d / "g.lzh", teien::test::lzhArchive(gameEntries(false, '\\'), 0));
     }},
    {"lzh_level1",
     [](const fs::path& d) {
         return writeTo(d / "g.lzh", teien::test::lzhArchive(gameEntries(false), 1));
     }},
    // As MS-DOS tools wrote it: the folders in the name, after "\".
    {"lzh_level1_backslashes",
     [](const fs::path& d) {
         return writeTo(d / "g.lzh", teien::test::lzhArchive(gameEntries(false, '\\'), 1));
     }},
    {"lzh_level2",
     [](const fs::path& d) {
         return writeTo(d / "g.lzh", teien::test::lzhArchive(gameEntries(false), 2));
     }},
    {"exe_zip",
     [](const fs::path& d) {
         // The stub is handed to the ZIP writer, as a ZIP's directory records offsets of its
         // members. The LZH below is simply joined after the stub.
         return writeTo(d / "g.exe",
                        teien::test::zipArchive(gameEntries(false), teien::test::exeStub()));
     }},
    {"exe_lzh",
     [](const fs::path& d) {
         return writeTo(d / "g.exe",
                        teien::test::exeStub() + teien::test::lzhArchive(gameEntries(false), 2));
     }},
    {"iso_joliet",
     [](const fs::path& d) {
         // genisoimage reads a real folder, so the game is first written under cd with its CP932
         // bytes as file names; the charset option tells it how to turn them into Joliet's
         // Unicode.
         for (const auto& [name, content] : kGame) {
             fs::create_directories((d / "cd" / name).parent_path());
             teien::test::writeBytes(d / "cd" / name, content);
         }
         const std::string cmd = "genisoimage -quiet -J -input-charset cp932 -o '" +
                                 (d / "g.iso").string() + "' '" + (d / "cd").string() + "'";
         // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
         // returning a path cannot do.
         EXPECT_EQ(teien::test::runCommand(cmd).status, 0) << cmd;
         fs::remove_all(d / "cd");
         return d / "g.iso";
     }},
};

// Builds the archive, keeps its bytes, imports it and compares the game on disk with kGame. The
// archive must come out unchanged and the library must hold the one folder.
TEST_P(ArchiveFormats, ImportsTheGameWithItsJapaneseNames) {
    const fs::path archive = GetParam().make(dir());
    const std::string before = readFile(archive);
    EXPECT_TRUE(teien::library::looksLikeArchive(archive));
    std::vector<teien::library::ImportProgress> seen;
    ImportOptions options;
    // The callback holds seen by reference, so seen is declared before the options and outlives
    // the import.
    options.progress = [&](const teien::library::ImportProgress& p) { seen.push_back(p); };

    const ImportResult r = import(archive, options);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_FALSE(r.reused);
    // The message is evaluated when the check fails, that is when refused has an element, so
    // front() is not called on an empty list.
    EXPECT_TRUE(r.refused.empty()) << r.refused.front();
    EXPECT_EQ(r.game, games() / utf8(kTop));
    for (const auto& [name, content] : kGame)
        EXPECT_EQ(readFile(games() / utf8(name)), content) << utf8(name);
    EXPECT_EQ(library(), std::vector<std::string>{utf8(kTop)}); // nothing else left behind
    EXPECT_EQ(readFile(archive), before);
    ASSERT_FALSE(seen.empty());
    // The last report must carry the full totals: three files and 6 + 7 + 6 = 19 bytes unpacked.
    // archiveSize is the size of the archive itself, not of its contents.
    EXPECT_EQ(seen.back().files, kGame.size());
    EXPECT_EQ(seen.back().bytes, 6u + 7 + 6);
    EXPECT_EQ(seen.back().archiveSize, before.size());
}

// GoogleTest takes letters, digits and underscores in such names, and each must be unique, which
// binds the labels in kFormats.
std::string formatName(const ::testing::TestParamInfo<FormatCase>& info) {
    return info.param.label;
}

INSTANTIATE_TEST_SUITE_P(Archive, ArchiveFormats, ::testing::ValuesIn(kFormats), formatName);

// The second archive has the same bytes under another file name, so the game is known by the
// archive's contents. reused is set, the first folder is returned and no second one appears.
TEST_F(ArchiveImport, TheSameArchiveAgainReusesTheImportedGame) {
    const std::string zip = teien::test::zipArchive(gameEntries(false));
    const ImportResult first = import(write("a.zip", zip));
    ASSERT_TRUE(first.ok) << first.error;
    const ImportResult again = import(write("copy of a.zip", zip));
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_TRUE(again.reused);
    EXPECT_EQ(again.game, first.game);
    EXPECT_EQ(library().size(), 1u);
}

// The pairs differ in one byte of datafile, enough to make them different games. The order of
// imports matters: the first takes the plain name and the next gets " (2)".
TEST_F(ArchiveImport, DifferentGamesOfOneNameGetNamesOfTheirOwn) {
    // Named after the top folder when there is one, else after the archive.
    const ArchiveEntries top1{{"G/datafile", "1"}}, top2{{"G/datafile", "2"}};
    const ArchiveEntries flat1{{"datafile", "1"}}, flat2{{"datafile", "2"}};
    EXPECT_EQ(import(write("a.zip", teien::test::zipArchive(top1))).game, games() / "G");
    EXPECT_EQ(import(write("b.zip", teien::test::zipArchive(top2))).game, games() / "G (2)");
    // Two archives of one file name need two folders. The name is the CP932 bytes of ソ, and the
    // game's folder must have it in UTF-8, without ".zip".
    fs::create_directories(dir() / "x");
    fs::create_directories(dir() / "y");
    teien::test::writeBytes(dir() / "x" / "\x83\x5C.zip", teien::test::zipArchive(flat1));
    teien::test::writeBytes(dir() / "y" / "\x83\x5C.zip", teien::test::zipArchive(flat2));
    EXPECT_EQ(import(dir() / "x" / "\x83\x5C.zip").game, games() / "ソ");
    EXPECT_EQ(import(dir() / "y" / "\x83\x5C.zip").game, games() / "ソ (2)");
    EXPECT_EQ(readFile(games() / "G (2)" / "datafile"), "2");
    EXPECT_EQ(readFile(games() / "ソ (2)" / "datafile"), "2");
}

// A refused entry does not stop the import: it is listed with its reason, in the archive's order,
// and the rest goes in.
TEST_F(ArchiveImport, HostileEntriesAreRefusedOnceEachAndTheRestImported) {
    const ArchiveEntries hostile{
        {"../x", "a"},
        {"/etc/x", "b"},
        {"C:\\x", "c"},
        {"ok/datafile", "d"},
        {"ok/sub/../../x", "e"},
        {"ok/link", "/etc/passwd", Type::Symlink},
        {"ok/hard", "ok/datafile", Type::Hardlink},
        {"ok/dev", "", Type::Device},
        {"ok/fifo", "", Type::Fifo},
        {"ok/datafile", "again"},
    };
    // A tar can carry all these kinds of entry, so the full list is tried here first.
    const ImportResult r = import(write("h.tar", teien::test::tarArchive(hostile)));
    ASSERT_TRUE(r.ok) << r.error;
    // The refused paths do not count towards the top folder: ok is still the one top, and gives
    // the game its name.
    EXPECT_EQ(r.game, games() / "ok");
    // Of two entries with one name the first is kept: "d", not "again".
    EXPECT_EQ(readFile(games() / "ok" / "datafile"), "d");
    const std::vector<std::string> expected{
        "\"../x\" leaves the archive's folder (\"..\")",
        "\"/etc/x\" is an absolute path",
        "\"C:\\x\" names a drive",
        "\"ok/sub/../../x\" leaves the archive's folder (\"..\")",
        "\"ok/link\" is a symbolic link",
        "\"ok/hard\" is a hard link",
        "\"ok/dev\" is a device",
        "\"ok/fifo\" is a named pipe",
        "\"ok/datafile\" is in the archive twice",
    };
    EXPECT_EQ(r.refused, expected);
    // From the games folder, "../x" would have landed here.
    EXPECT_FALSE(fs::exists(dir() / "x"));
    std::vector<std::string> inGame;
    for (const auto& e : fs::recursive_directory_iterator(r.game))
        inGame.push_back(e.path().filename().string());
    std::sort(inGame.begin(), inGame.end());
    // The walk goes into subfolders and lists hidden files, so a link, a pipe or the folder sub
    // would show. .teien-source is the importer's own addition.
    EXPECT_EQ(inGame, (std::vector<std::string>{".teien-source", "datafile"}));

    // A ZIP's links and devices are Unix modes; it holds no hard links, and libarchive reads
    // a fifo in a ZIP as a plain file.
    ArchiveEntries zipped;
    for (const ArchiveEntry& e : hostile)
        if (e.type != Type::Hardlink && e.type != Type::Fifo) zipped.push_back(e);
    const ImportResult z = import(write("h.zip", teien::test::zipArchive(zipped)));
    ASSERT_TRUE(z.ok) << z.error;
    // Nine refusals less the hard link and the fifo left out above: seven.
    EXPECT_EQ(z.refused.size(), expected.size() - 2);
}

// Each case spoils or limits an archive in one way. The import must fail with a message naming the
// archive and the cause, return no game and leave the library empty.
TEST_F(ArchiveImport, FailuresLeaveNothingBehind) {
    const std::string big(300, 'x');
    const std::string zip =
        teien::test::zipArchive({{"g/datafile", "d"}, {"g/a.bin", big}, {"g/b.bin", big}});
    std::string badCrc = zip;
    // Finds the first run of 300 x, the data of a.bin stored as it is, and changes its eleventh
    // byte. The recorded CRC stays, so a.bin no longer agrees with it.
    badCrc[badCrc.find(big) + 10] = 'y';
    const std::string lzh = teien::test::lzhArchive({{"g/datafile", "d"}, {"g/a.bin", big}}, 2);
    // Bit 0 of the general purpose flags, in the local and the central headers: encrypted.
    std::string encrypted = zip;
    // The flags lie 6 bytes into a local header and 8 into a central one, both counted from the
    // signature. Searching on from at + 1 reaches the headers of all three files.
    for (const auto& [signature, flags] : {std::pair{"PK\3\4", 6}, std::pair{"PK\1\2", 8}})
        for (auto at = encrypted.find(signature); at != std::string::npos;
             at = encrypted.find(signature, at + 1))
            encrypted[at + flags] |= 1;
    struct Case {
        const char* label;
        std::string archive;
        std::uint64_t maxEntry, maxTotal;
        std::vector<std::string> inMessage;
    } cases[] = {
        {"entry cap", zip, 200, 10000, {"\"g/a.bin\"", "200 bytes for one file"}},
        {"total cap", zip, 10000, 500, {"\"g/b.bin\"", "500 bytes in all"}},
        {"bad CRC", badCrc, 10000, 10000, {"damaged at \"g/a.bin\""}},
        {"cut zip", zip.substr(0, zip.find(big) + 100), 10000, 10000, {"damaged", "g/a.bin"}},
        {"cut lzh", lzh.substr(0, lzh.size() - 100), 10000, 10000, {"damaged", "g/a.bin"}},
        {"encrypted", encrypted, 10000, 10000, {"\"g/datafile\" is encrypted"}},
        {"no datafile",
         teien::test::zipArchive({{"g/a.bin", "a"}}),
         10000,
         10000,
         {"no \"datafile\""}},
        {"not an archive", "datafile\r\n", 10000, 10000, {"not an archive"}},
    };
    for (const Case& c : cases) {
        ImportOptions options;
        options.maxEntryBytes = c.maxEntry;
        options.maxTotalBytes = c.maxTotal;
        // Each case writes over the same t.zip, the LZH and the plain text too, so the name says
        // nothing of what is inside.
        const fs::path archive = write("t.zip", c.archive);
        const ImportResult r = import(archive, options);
        EXPECT_FALSE(r.ok) << c.label;
        EXPECT_TRUE(r.game.empty()) << c.label;
        EXPECT_NE(r.error.find("\"" + archive.string() + "\""), std::string::npos)
            << c.label << ": " << r.error;
        for (const std::string& component : c.inMessage)
            EXPECT_NE(r.error.find(component), std::string::npos) << c.label << ": " << r.error;
        // Hidden folders are counted too, so a half-unpacked one would be seen. It also means the
        // next case starts from an empty library.
        EXPECT_TRUE(library().empty()) << c.label;
    }
    // A file that is not there has its own message, apart from one that is there but is no
    // archive.
    const ImportResult missing = import(dir() / "missing.zip");
    EXPECT_NE(missing.error.find("cannot be read"), std::string::npos) << missing.error;
}

// The contents decide: a ZIP with no entries counts, while text, an empty file and a program with
// no archive behind it do not. A folder gives false as well.
TEST_F(ArchiveImport, LooksLikeArchiveOnlyForArchives) {
    EXPECT_TRUE(teien::library::looksLikeArchive(write("a.zip", teien::test::zipArchive({}))));
    EXPECT_FALSE(teien::library::looksLikeArchive(write("datafile", "text\r\n")));
    EXPECT_FALSE(teien::library::looksLikeArchive(write("empty", "")));
    EXPECT_FALSE(teien::library::looksLikeArchive(write("game.exe", teien::test::exeStub())));
    EXPECT_FALSE(teien::library::looksLikeArchive(dir()));
}

} // namespace
