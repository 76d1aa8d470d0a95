// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Sjis.h"
#include "support/ArchiveWriter.h"
#include "support/Command.h"
#include "support/DemoScript.h"
#include "support/Files.h"

#include <QTemporaryDir>
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using teien::test::ArchiveEntries;
using teien::test::readFile;

// The demo as Windows tools pack it: under a top folder, names in CP932 (and no UTF-8 flag).
ArchiveEntries demoEntries(char separator = '/') {
    // One entry for each regular file, folders left out: a folder shows only in its files' names.
    // For example midi/a.mid becomes demo/midi/a.mid, or demo\midi\a.mid with a backslash as
    // separator.
    ArchiveEntries entries;
    for (const auto& e : fs::recursive_directory_iterator(TEIEN_DEMO_DIR)) {
        if (!e.is_regular_file()) continue;
        std::string name = "demo/" + fs::relative(e.path(), TEIEN_DEMO_DIR).string();
        std::replace(name.begin(), name.end(), '/', separator);
        entries.push_back({teien::sjis::fromUtf8(name), readFile(e.path())});
    }
    return entries;
}

std::string demoZip() {
    return teien::test::zipArchive(demoEntries());
}

// The two streams are kept apart because the tests hold them to different things: the result on
// stdout, progress and complaints on stderr.
struct Output {
    int status;
    std::string out, err;
};

// Every test gets a temporary folder of its own, removed with the fixture. The program's data,
// cache and temporary files all go below it, so no test sees another's imports or the user's own.
class ImportCommand : public ::testing::Test {
  protected:
    fs::path dir() const { return fs::path(tmp_.path().toStdString()); }

    // Runs the program through the shell with no display named. The args reach the shell as they
    // stand, so callers put paths in single quotes. The err file is written anew by each run and
    // must be read before the next one.
    Output teien(const std::string& args) const {
        fs::create_directories(dir() / "tmp");
        const auto r = teien::test::runCommand(
            "env -u DISPLAY -u QT_QPA_PLATFORM XDG_DATA_HOME='" + (dir() / "data").string() +
            "' XDG_CACHE_HOME='" + (dir() / "cache").string() + "' TMPDIR='" +
            (dir() / "tmp").string() + "' '" + TEIEN_BINARY + "' " + args + " 2>'" +
            (dir() / "err").string() + "'");
        return {r.status, r.output, readFile(dir() / "err")};
    }

    fs::path write(const std::string& name, const std::string& bytes) const {
        teien::test::writeBytes(dir() / name, bytes);
        return dir() / name;
    }

  private:
    QTemporaryDir tmp_;
};

TEST_F(ImportCommand, ImportPrintsProgressAndTheFolder) {
    const fs::path zip = write("demo.zip", demoZip());
    const fs::path game = dir() / "data" / "teien" / "games" / "demo";
    const Output first = teien("--import '" + zip.string() + "'");
    EXPECT_EQ(first.status, 0) << first.err;
    // The whole of stdout is the folder and a newline, so a calling script can take it as it is;
    // progress goes to stderr.
    EXPECT_EQ(first.out, game.string() + "\n");
    // The count is that of the demo's files, one entry each, and changes when a file is added to
    // the demo folder or taken from it.
    EXPECT_NE(first.err.find("teien: 100 % (102 files, "), std::string::npos) << first.err;
    // In CP932 the second byte of ソ is 0x5C, the backslash, so this name would be split or garbled
    // if its bytes were taken for separators before decoding.
    EXPECT_TRUE(fs::exists(game / "midi" / "ソウマのテーマ.mid"));
    // Its four songs are rendered for the cache before the import ends: the first start
    // synthesizes none of them.
    const auto keptSongs = [&] {
        // Write times are kept beside the paths, so a song rendered again under the same name
        // still makes the lists differ. The sort is needed because a directory is listed in no
        // fixed order.
        std::vector<std::pair<fs::path, fs::file_time_type>> kept;
        for (const auto& e : fs::directory_iterator(dir() / "cache" / "teien" / "music"))
            kept.emplace_back(e.path(), e.last_write_time());
        std::sort(kept.begin(), kept.end());
        return kept;
    };
    const auto kept = keptSongs();
    ASSERT_EQ(kept.size(), 4u);
    for (const auto& [file, when] : kept)
        EXPECT_EQ(file.extension(), ".pcm");

    const Output again = teien("--import '" + zip.string() + "'");
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, first.out);
    EXPECT_EQ(again.err, "teien: imported before\n");
    EXPECT_EQ(keptSongs(), kept); // none rendered again
}

TEST_F(ImportCommand, RefusedEntriesAndFailuresAreReported) {
    // A refused entry costs only itself: g/datafile is still imported and the status stays 0. An
    // archive without a datafile, below, fails as a whole and prints no folder.
    const Output hostile = teien(
        "--import '" +
        write("h.zip", teien::test::zipArchive({{"g/datafile", "d"}, {"../x", "x"}})).string() +
        "'");
    EXPECT_EQ(hostile.status, 0) << hostile.err;
    EXPECT_NE(hostile.err.find("teien: not imported: \"../x\" leaves the archive's folder"),
              std::string::npos)
        << hostile.err;

    const Output empty = teien(
        "--import '" + write("e.zip", teien::test::zipArchive({{"a.txt", "a"}})).string() + "'");
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(empty.out, "");
    EXPECT_NE(empty.err.find("no \"datafile\" in it"), std::string::npos) << empty.err;
}

TEST_F(ImportCommand, CheckOfAnArchiveKeepsNothing) {
    const fs::path zip = write("demo.zip", demoZip());
    const Output r = teien("--check '" + zip.string() + "'");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "0 errors, 0 warnings\n");
    EXPECT_FALSE(fs::exists(dir() / "data" / "teien" / "games" / "demo"));
    // Whatever the check put in TMPDIR must be gone when it ends. The folder itself exists because
    // teien() makes it before each run.
    EXPECT_TRUE(fs::is_empty(dir() / "tmp"));

    const fs::path bad =
        write("bad.zip", teien::test::zipArchive({{"g/datafile", "d"}, {"/etc/x", "x"}}));
    // A check reports refused entries on stdout, under the archive's name, where an import writes
    // them to stderr.
    const Output hostile = teien("--check '" + bad.string() + "'");
    EXPECT_NE(hostile.out.find("bad.zip: warning: \"/etc/x\" is an absolute path, not imported"),
              std::string::npos)
        << hostile.out;
}

TEST_F(ImportCommand, ArchivesOfTheDemoPlayToTheirEnd) {
    write("demo.script", teien::test::demoPlaythroughScript());
    const std::pair<const char*, std::string> archives[] = {
        {"demo.zip", demoZip()},
        {"demo.lzh", teien::test::lzhArchive(demoEntries('\\'), 1)}, // as MS-DOS tools wrote it
    };
    for (const auto& [name, bytes] : archives) {
        // Both archives are imported to games/demo. Without this the second would meet the first
        // one's folder, whose endlist.dat already has the endings reached.
        fs::remove_all(dir() / "data");
        // No --import here: an archive given as the game is imported and then played in one run.
        const Output r = teien("'" + write(name, bytes).string() + "' --script '" +
                               (dir() / "demo.script").string() + "' --trace '" +
                               (dir() / "trace").string() + "'");
        EXPECT_EQ(r.status, 0) << name << r.err;
        EXPECT_EQ(readFile(dir() / "trace").find("msgbox"), std::string::npos) << name;
        // The demo ships this list with four zeros, so the ones come from this playthrough,
        // recorded in the imported copy.
        EXPECT_EQ(readFile(dir() / "data" / "teien" / "games" / "demo" / "endlist.dat"),
                  "4\r\n1\r\n1\r\n1\r\n1\r\n")
            << name;
    }
}

} // namespace

TEST_F(ImportCommand, ATranslationPackIsFiledUnderItsGamesKey) {
    // The header entry alone, which has an empty msgid. Its two last fields choose the folder:
    // scenario 0123abcd and language fr give translations/0123abcd/fr, and the archive's top
    // folder, Traduction, is dropped.
    const std::string po =
        "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        "\"Language: fr\\n\"\n\"X-Teien-Scenario: 0123abcd\\n\"\n";
    const fs::path zip =
        write("pack.zip", teien::test::zipArchive({{"Traduction/text.po", po},
                                                   {"Traduction/pictures/Data/a.png", "p"}}));
    const fs::path to = dir() / "data" / "teien" / "translations" / "0123abcd" / "fr";
    const Output r = teien("--import '" + zip.string() + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, to.string() + "\n");
    EXPECT_EQ(readFile(to / "text.po"), po);
    EXPECT_TRUE(fs::exists(to / "pictures" / "Data" / "a.png"));
    // Again, as a newer version would be: it replaces the first.
    EXPECT_EQ(teien("--import '" + zip.string() + "'").status, 0);
    EXPECT_EQ(readFile(to / "text.po"), po);

    // A key or a language that would name another folder is refused.
    for (const auto& [language, key] : {std::pair{"fr", "../x"}, std::pair{"../fr", "0123abcd"}}) {
        const std::string bad = "msgid \"\"\nmsgstr \"\"\n\"Language: " + std::string(language) +
                                "\\n\"\n\"X-Teien-Scenario: " + key + "\\n\"\n";
        const Output refused = teien(
            "--import '" +
            write("bad.zip", teien::test::zipArchive({{"pack/text.po", bad}})).string() + "'");
        EXPECT_EQ(refused.status, 1) << bad;
        EXPECT_NE(refused.err.find("the pack's text.po names no"), std::string::npos)
            << refused.err;
    }
}
