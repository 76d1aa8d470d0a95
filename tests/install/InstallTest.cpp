// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Command.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;
using teien::test::readFile;
const auto run = teien::test::runCommandWithErrors;
using teien::test::shellQuoted;

namespace {

using Result = teien::test::CommandResult;

// Everything but the window and the game itself is loaded at first use.
const char* const kModules[] = {"teien_video",   "teien_synth", "teien_sdl",
                                "teien_archive", "teien_po",    "teien_lookup",
                                "teien_speech",  "teien_feed",  "teien_anki"};

// This build installed into a fresh prefix, removed at the end.
class Installed : public ::testing::Test {
  protected:
    // Runs before every test, so each one has an installation of its own. The result is just
    // stored here, and each test asserts it first to show the output if the install failed.
    void SetUp() override {
        std::random_device rd;
        prefix_ = fs::temp_directory_path() / ("teien-install-" + std::to_string(rd()));
        // --prefix overrides the prefix the build was configured with, so nothing is written to
        // the real system folders.
        install_ = run(shellQuoted(TEIEN_CMAKE) + " --install " + shellQuoted(TEIEN_BUILD_DIR) +
                       " --prefix " + shellQuoted(prefix_));
    }
    void TearDown() override {
        // The error code keeps a failed cleanup from throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(prefix_, ec);
    }
    fs::path prefix_;
    Result install_;
};

} // namespace

TEST_F(Installed, PutsEachFileInItsUsualPlace) {
    ASSERT_EQ(install_.status, 0) << install_.output;
    // Paths below the prefix. Those that depend on the build's settings come from its macros.
    const char* files[] = {
        TEIEN_INSTALLED_PROGRAM,
        "share/man/man6/teien.6",
        "share/applications/" TEIEN_APP_ID ".desktop",
        "share/metainfo/" TEIEN_APP_ID ".metainfo.xml",
        "share/icons/hicolor/scalable/apps/teien.svg",
        "share/icons/hicolor/48x48/apps/teien.png",
        TEIEN_INSTALLED_DEMO "/datafile",
    };
    for (const char* f : files)
        EXPECT_TRUE(fs::is_regular_file(prefix_ / f)) << f;
    // The names in kModules have no suffix; the build supplies it. The module folder has to be
    // relative, because joining an absolute path to prefix_ would drop the prefix and look in the
    // system instead.
    for (const char* m : kModules) {
        const fs::path module =
            fs::path(TEIEN_INSTALLED_MODULEDIR) / (m + std::string(TEIEN_MODULE_SUFFIX));
        EXPECT_TRUE(fs::is_regular_file(prefix_ / module)) << module;
    }
    // The right to execute must reach users other than the one who installed it.
    const auto perms = fs::status(prefix_ / TEIEN_INSTALLED_PROGRAM).permissions();
    EXPECT_NE(perms & fs::perms::others_exec, fs::perms::none);
}

TEST_F(Installed, InstalledProgramRunsAndItsMenuEntryNamesIt) {
    ASSERT_EQ(install_.status, 0) << install_.output;
    const Result version = run(shellQuoted(prefix_ / TEIEN_INSTALLED_PROGRAM) + " --version");
    EXPECT_EQ(version.status, 0);
    // The output is compared whole and includes errors, so a warning printed at the start would
    // fail here too.
    EXPECT_EQ(version.output, "teien " + std::to_string(TEIEN_VERSION_MAJOR) + "." +
                                  std::to_string(TEIEN_VERSION_MINOR) + "." +
                                  std::to_string(TEIEN_VERSION_PATCH) + "\n");

    const std::string entry = readFile(prefix_ / "share/applications/" TEIEN_APP_ID ".desktop");
    // Found at position 0, so the group header is the first line, with nothing before it.
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
    // Exec is the bare name, to be found through PATH, unlike the full path in the entry that
    // --install-desktop writes.
    for (const char* line : {"\nType=Application\n", "\nExec=teien %f\n", "\nIcon=teien\n",
                             "\nTerminal=false\n", "\nCategories=Game;AdventureGame;\n",
                             "\nMimeType=application/x-lha;application/x-lzh-compressed;\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line;
}

TEST_F(Installed, ManualPageFormatsWithoutWarnings) {
    ASSERT_EQ(install_.status, 0) << install_.output;
    const fs::path page = prefix_ / "share/man/man6/teien.6";
    const std::string text = readFile(page);
    EXPECT_EQ(text.rfind(".TH TEIEN 6 ", 0), 0u);
    // In the page these read \-\-check and so on, the form in which a manual page writes a plain
    // hyphen.
    for (const char* option : {"\\-\\-check", "\\-\\-scale", "\\-\\-game", "\\-\\-help"})
        EXPECT_NE(text.find(option), std::string::npos) << option;
    // The checks of the text stand before this, so they are made even on a system without groff.
    if (run("command -v groff").status != 0) GTEST_SKIP() << "groff is not installed";
    // -ww turns on all warnings and -z drops the formatted page, so whatever is printed is a
    // complaint. Warnings alone do not change the status, hence the check for empty output.
    const Result groff = run("groff -man -ww -z " + shellQuoted(page));
    EXPECT_EQ(groff.status, 0);
    EXPECT_EQ(groff.output, "");
}

TEST_F(Installed, AddsItselfToTheMenuFromTheEntryAndIconsItInstalled) {
    ASSERT_EQ(install_.status, 0) << install_.output;
    // Inside the prefix, so that the teardown removes it as well.
    const fs::path data = prefix_ / "data";
    const fs::path program = prefix_ / TEIEN_INSTALLED_PROGRAM;
    // TEIEN_LAUNCHER is unset so that a value from outside cannot take part: the entry has to name
    // the installed program itself.
    const Result r = run("env -u TEIEN_LAUNCHER -u DISPLAY XDG_DATA_HOME=" + shellQuoted(data) +
                         " " + shellQuoted(program) + " --install-desktop");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string entry =
        readFile(data / "applications/io.github.teien.teien-portable.desktop");
    EXPECT_NE(entry.find("\nExec=\"" + program.string() + "\" %f\n"), std::string::npos) << entry;
    // The icon is the installed one byte for byte, saved under the portable entry's name.
    EXPECT_EQ(readFile(data / "icons/hicolor/scalable/apps/io.github.teien.teien-portable.svg"),
              readFile(prefix_ / "share/icons/hicolor/scalable/apps/teien.svg"));
}
