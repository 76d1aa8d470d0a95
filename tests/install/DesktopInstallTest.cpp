// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// teien --install-desktop and --uninstall-desktop: a menu entry, icons and file association
// for a Teien without a package, for one user, and all of it gone again but what was changed.
#include "library/DesktopInstall.h"
#include "support/Command.h"
#include "support/Files.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>

namespace fs = std::filesystem;
using teien::test::readFile;
using teien::test::shellQuoted;

namespace {

// These paths are relative to the data home. The installed icons carry the entry's id instead of
// the file names they have in packaging.
constexpr const char* kEntry = "applications/io.github.teien.teien-portable.desktop";
constexpr const char* kSvg = "icons/hicolor/scalable/apps/io.github.teien.teien-portable.svg";
constexpr const char* kPng = "icons/hicolor/48x48/apps/io.github.teien.teien-portable.png";

// Creates the folders on the way and replaces what was there. The stream is a temporary, so the
// file is closed and complete when the function returns.
void write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// A data home of its own, and a portable folder's launcher in a folder with a space and
// Japanese in its name.
class DesktopInstall : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        // A random name keeps tests that run at the same time out of each other's folders.
        dir_ = fs::temp_directory_path() / ("teien-desktop-" + std::to_string(rd()));
        data_ = dir_ / "data";
        launcher_ = dir_ / "ゲーム フォルダ" / "teien-1.0" / "teien";
        // Notes how it was started, for a desktop's own reading of the entry.
        write(launcher_,
              "#!/bin/sh\nprintf '%s|%s' \"$0\" \"$1\" > " + shellQuoted(dir_ / "ran") + "\n");
        fs::permissions(launcher_, fs::perms::owner_all);
    }
    void TearDown() override {
        // With an error code remove_all does not throw, so a failed cleanup does not fail the
        // test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    teien::test::CommandResult teien(const std::string& option) {
        // XDG_DATA_HOME turns all writing to data_, away from the menu of whoever runs the tests.
        // TEIEN_LAUNCHER names the program the entry has to start, which here is not the binary
        // being run.
        return teien::test::runCommandWithErrors(
            "env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=" + shellQuoted(data_) +
            " TEIEN_LAUNCHER=" + shellQuoted(launcher_) + " " + shellQuoted(TEIEN_BINARY) + " " +
            option);
    }
    // Every file below the data home, relative to it.
    std::set<std::string> files() {
        std::set<std::string> all;
        // The data home may not exist yet. With an error code the iterator is then simply at its
        // end and the set stays empty.
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(data_, ec))
            all.insert(fs::relative(e.path(), data_).string() + (e.is_directory() ? "/" : ""));
        return all;
    }
    fs::path dir_, data_, launcher_;
};

// The packaging folder is found from the demo game's folder, its neighbour in the source tree.
std::string packaging(const char* name) {
    return readFile(fs::path(TEIEN_DEMO_DIR) / ".." / "packaging" / name);
}

} // namespace

TEST(DesktopExec, PathIsOneQuotedArgument) {
    // Two layers of escaping: inside the quotes a backslash goes before each quote, dollar,
    // backtick and backslash, and the entry file doubles every backslash again. So $ becomes \\$
    // and one backslash becomes four. A % is doubled because it would start a field code. An empty
    // result means that the path cannot be written: it has a newline or tab, or is not UTF-8.
    struct Case {
        std::string path, exec;
    } cases[] = {
        {"/opt/teien/teien", R"("/opt/teien/teien")"},
        {"/home/ann/ゲーム フォルダ/teien", R"("/home/ann/ゲーム フォルダ/teien")"},
        {R"(/x/"q")", R"("/x/\\"q\\"")"},
        {"/x/$HOME", R"("/x/\\$HOME")"},
        {"/x/`id`", R"("/x/\\`id\\`")"},
        {R"(/x/a\b)", R"("/x/a\\\\b")"},
        {"/x/100%", R"("/x/100%%")"},
        {"/x/a'b;c&d|e<f>g(h)*?#~", R"("/x/a'b;c&d|e<f>g(h)*?#~")"},
        {"/x/a\nb", ""},
        {"/x/a\tb", ""},
        {"/x/\x82\xa0", ""}, // Shift-JIS
    };
    for (const Case& c : cases)
        EXPECT_EQ(teien::library::execArgument(c.path), c.exec) << c.path;
}

TEST_F(DesktopInstall, AddsTheEntryIconsAndAssociationsAndRemovesThemAll) {
    for (int round = 1; round <= 2; ++round) { // twice is as once
        const auto r = teien("--install-desktop");
        ASSERT_EQ(r.status, 0) << r.output;
        // The second round finds its own files in place and must say so instead of adding them
        // again.
        EXPECT_NE(r.output.find(round == 1 ? "added " : "unchanged "), std::string::npos)
            << r.output;
        const std::string entry = readFile(data_ / kEntry);
        // Neither the space nor the Japanese needs escaping within quotes, so here the path stands
        // as it is.
        const std::string quoted = "\"" + launcher_.string() + "\"";
        // A newline on both sides makes each of these a whole line. The entry has two Exec lines,
        // one taking a file and one with --open.
        for (const std::string& line :
             {"\nExec=" + quoted + " %f\n", "\nExec=" + quoted + " --open\n",
              std::string("\nIcon=io.github.teien.teien-portable\n"),
              std::string("\nMimeType=application/x-lha;application/x-lzh-compressed;\n"),
              std::string("\nName[ja]=Teien（庭園）\n")})
            EXPECT_NE(entry.find(line), std::string::npos) << line << "\n" << entry;
        EXPECT_EQ(readFile(data_ / kSvg), packaging("teien.svg"));
        EXPECT_EQ(readFile(data_ / kPng), packaging("teien.png"));
        // The list is kept in the data home too, so the uninstall has to remove it along with the
        // files.
        EXPECT_TRUE(fs::is_regular_file(data_ / "teien" / "desktop-install.list"));
        if (fs::exists("/usr/bin/desktop-file-validate")) {
            const auto valid = teien::test::runCommandWithErrors("desktop-file-validate " +
                                                                 shellQuoted(data_ / kEntry));
            EXPECT_EQ(valid.status, 0) << valid.output;
            // The validator can print warnings and still exit with 0, so its output has to be
            // empty as well.
            EXPECT_EQ(valid.output, "");
        }
        // GLib's reading of the entry (GNOME's menus, file managers) starts the launcher.
        if (round == 1 && fs::exists("/usr/bin/gio")) {
            // The argument has a space in it, and the script notes just its first one, so a path
            // split in two would show. This is done in the first round alone, because later the
            // note would already be there.
            const auto launched = teien::test::runCommandWithErrors(
                "gio launch " + shellQuoted(data_ / kEntry) + " '/tmp/a game.lzh'");
            EXPECT_EQ(launched.status, 0) << launched.output;
            // The launch may return before the script has run, so wait for its note.
            teien::test::waitFor([&] { return fs::exists(dir_ / "ran"); });
            EXPECT_EQ(readFile(dir_ / "ran"), launcher_.string() + "|/tmp/a game.lzh");
        }
        if (fs::exists("/usr/bin/update-desktop-database")) {
            // This cache is built by update-desktop-database, not by copying. Its line shows that
            // the tool was run after the entry was written.
            const std::string cache = readFile(data_ / "applications" / "mimeinfo.cache");
            EXPECT_NE(cache.find("application/x-lha=io.github.teien.teien-portable.desktop;"),
                      std::string::npos)
                << cache;
        }
    }
    const auto r = teien("--uninstall-desktop");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("removed " + (data_ / kEntry).string()), std::string::npos) << r.output;
    // files() lists folders too, so this also fails on an empty folder or a cache left behind.
    EXPECT_EQ(files(), std::set<std::string>{});
    const auto again = teien("--uninstall-desktop");
    // Removing when nothing is installed is no error.
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_NE(again.output.find("Nothing to remove"), std::string::npos) << again.output;
}

TEST_F(DesktopInstall, NeverReplacesNorRemovesAFileNotAsTeienWroteIt) {
    const std::string mine = "the user's own picture";
    // The user's file is in the place of an icon before Teien has installed anything.
    write(data_ / kPng, mine);
    const auto r = teien("--install-desktop");
    // Status 1 tells that something was left out, although the remaining files were installed, as
    // the entry below shows.
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("left alone " + (data_ / kPng).string()), std::string::npos)
        << r.output;
    EXPECT_EQ(readFile(data_ / kPng), mine);
    ASSERT_TRUE(fs::is_regular_file(data_ / kEntry));
    // The entry edited by hand afterwards: neither written over nor removed.
    const std::string edited = readFile(data_ / kEntry) + "NoDisplay=true\n";
    write(data_ / kEntry, edited);
    // The entry no longer has the contents Teien gave it, so it now counts as the user's, like the
    // picture.
    const auto twice = teien("--install-desktop");
    EXPECT_EQ(twice.status, 1) << twice.output;
    EXPECT_NE(twice.output.find("left alone " + (data_ / kEntry).string()), std::string::npos)
        << twice.output;
    const auto removed = teien("--uninstall-desktop");
    // Unlike the install, the uninstall succeeds although it keeps files.
    ASSERT_EQ(removed.status, 0) << removed.output;
    EXPECT_NE(removed.output.find("kept " + (data_ / kEntry).string()), std::string::npos)
        << removed.output;
    EXPECT_EQ(readFile(data_ / kEntry), edited);
    EXPECT_EQ(readFile(data_ / kPng), mine);
    // The untouched icon goes, and so does the list, even though the entry and the picture stay.
    EXPECT_FALSE(fs::exists(data_ / kSvg));
    EXPECT_FALSE(fs::exists(data_ / "teien" / "desktop-install.list"));
}

TEST_F(DesktopInstall, RefusesALauncherThatIsNotThere) {
    // SetUp made the launcher, so it is taken away again before the install.
    fs::remove(launcher_);
    const auto r = teien("--install-desktop");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("teien: no launcher at " + launcher_.string()), std::string::npos)
        << r.output;
    // The refusal comes with nothing written, not even a folder, so no half of an installation is
    // left.
    EXPECT_EQ(files(), std::set<std::string>{});
}
