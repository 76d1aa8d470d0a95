// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LastGame.h"
#include "support/Command.h"
#include "support/Files.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <pwd.h>
#include <random>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using teien::test::readFile;
const auto run = teien::test::runCommandWithErrors;
using teien::test::shellQuoted;

namespace {

using Result = teien::test::CommandResult;

// The desktop entry and the metainfo file are both named after this id, so a changed id moves two
// of the expected paths below.
const std::string kId = TEIEN_APP_ID;
// Three numbers joined by dots, such as "1.2.3". It must equal the whole Version field of the
// package, so a packaging revision like "1.2.3-1" would fail the comparison below.
const std::string kVersion = std::to_string(TEIEN_VERSION_MAJOR) + "." +
                             std::to_string(TEIEN_VERSION_MINOR) + "." +
                             std::to_string(TEIEN_VERSION_PATCH);
// Relative on purpose: root_ / kDemo would drop root_ if this began with "/", and listing() keys
// its entries without a leading "./" or "/".
const std::string kDemo = "usr/share/games/teien/demo";

// A game folder as its relative names, each with its size and a hash of its bytes ("/" for a
// folder); the generator tools of the repository's demo are not part of the game.
std::map<std::string, std::string> tree(const fs::path& dir) {
    // A sorted map, so two trees compare equal whatever order the file system lists them in, and a
    // missing, extra or altered file shows up as a difference.
    std::map<std::string, std::string> out;
    // The iterator is held by name because disable_recursion_pending() is called on the iterator
    // itself, which a range-based loop would hide.
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string rel = fs::relative(it->path(), dir).string();
        // rel is relative to dir, so only a "tools" directly under it matches; "midi/tools" would
        // be kept. The call stops the walk from going down into it, and the continue leaves out
        // the folder's own entry.
        if (rel == "tools") {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_directory()) {
            out[rel] = "/";
        } else {
            const std::string bytes = readFile(it->path());
            // std::hash promises equal results only within one run of the program, so these values
            // may be compared with another tree() of the same run but not stored or written into
            // the test.
            out[rel] = std::to_string(bytes.size()) + " " +
                       std::to_string(std::hash<std::string>{}(bytes));
        }
    }
    return out;
}

// The .deb of Package.Build, unpacked with dpkg -x into a temporary folder that is readable by
// everyone, so another user can run the unpacked program.
class Package : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        // The random number keeps test processes that run at the same time out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("teien-package-" + std::to_string(rd()));
        fs::create_directories(dir_);
        // Set outright, because create_directories obeys the umask: under 077 the folder would be
        // 0700 and the user nobody could not pass through it to root_.
        fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        deb_ = TEIEN_TEST_DEB;
        // A fatal failure in SetUp makes GoogleTest skip the test's body but still run TearDown,
        // so the folder made above is removed either way.
        ASSERT_TRUE(fs::exists(deb_)) << deb_;
        root_ = dir_ / "root";
        // dpkg -x only unpacks the files: it installs nothing on the system and runs none of the
        // package's scripts.
        const Result x = run("dpkg -x " + shellQuoted(deb_) + " " + shellQuoted(root_));
        ASSERT_EQ(x.status, 0) << x.output;
    }
    void TearDown() override {
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that can't be removed
        // doesn't fail a test that has passed.
        fs::remove_all(dir_, ec);
    }
    fs::path dir_, deb_, root_;
};

// The two columns as dpkg prints them: mode is ten characters such as "-rw-r--r--", whose first
// tells the kind of entry, and owner is "user/group".
struct Entry {
    std::string mode, owner;
};

// dpkg -c: one line per entry, "MODE OWNER SIZE DATE TIME ./PATH".
std::map<std::string, Entry> listing(const fs::path& deb) {
    // A UTF-8 locale lets names such as 題字.jpg come out as they are, rather than as escaped bytes
    // that would not match the names in the test.
    const Result c = run("LC_ALL=C.UTF-8 dpkg -c " + shellQuoted(deb));
    std::map<std::string, Entry> out;
    // A failed command gives an empty map, which the caller notices at the first path it expects.
    if (c.status != 0) return out;
    std::istringstream lines(c.output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        Entry e;
        std::string size, date, time, path;
        in >> e.mode >> e.owner >> size >> date >> time >> std::ws;
        // The rest of the line, not one more word, so a path with spaces stays whole. The std::ws
        // before it has eaten the blank that would otherwise begin the path.
        std::getline(in, path);
        // "./usr/games/teien" becomes "usr/games/teien" and the folder "./usr/games/" becomes
        // "usr/games", the form that fs::relative() and the expected names use. The package's
        // root, "./", becomes the empty key.
        if (path.compare(0, 2, "./") == 0) path = path.substr(2);
        if (path.size() > 1 && path.back() == '/') path.pop_back();
        out[path] = e;
    }
    return out;
}

} // namespace

// The package is looked at in three ways: its own listing for modes and owners, the unpacked files
// for their contents, and the control fields and validators for what other programs read from it.
TEST_F(Package, HoldsEachFileReadOnlyAndValidatesClean) {
    const auto entries = listing(deb_);
    const std::map<std::string, std::string> expected = {
        {"usr/games/teien", "-rwxr-xr-x"},
        {"usr/lib/games/teien/teien_video.so", "-rw-r--r--"},
        {"usr/lib/games/teien/teien_synth.so", "-rw-r--r--"},
        {"usr/lib/games/teien/teien_sdl.so", "-rw-r--r--"},
        {"usr/lib/games/teien/teien_archive.so", "-rw-r--r--"},
        {"usr/lib/games/teien/teien_po.so", "-rw-r--r--"},
        {"usr/lib/games/teien/teien_lookup.so", "-rw-r--r--"},
        {"usr/lib/games/teien/teien_speech.so", "-rw-r--r--"},
        {"usr/lib/games/teien/teien_feed.so", "-rw-r--r--"},
        {"usr/lib/games/teien/teien_anki.so", "-rw-r--r--"},
        {"usr/share/man/man6/teien.6.gz", "-rw-r--r--"},
        {"usr/share/doc/teien/copyright", "-rw-r--r--"},
        {"usr/share/doc/teien/changelog.gz", "-rw-r--r--"},
        {"usr/share/applications/" + kId + ".desktop", "-rw-r--r--"},
        {"usr/share/metainfo/" + kId + ".metainfo.xml", "-rw-r--r--"},
        {"usr/share/icons/hicolor/scalable/apps/teien.svg", "-rw-r--r--"},
        {"usr/share/icons/hicolor/48x48/apps/teien.png", "-rw-r--r--"},
        {kDemo + "/datafile", "-rw-r--r--"},
        {kDemo + "/Data/題字.jpg", "-rw-r--r--"},
        {kDemo + "/midi/星の庭.mid", "-rw-r--r--"},
    };
    // Further entries in the package don't fail this loop; it asks only for those named. The
    // ASSERT comes first because at() throws for a path that isn't there.
    for (const auto& [path, mode] : expected) {
        ASSERT_TRUE(entries.count(path)) << path;
        EXPECT_EQ(entries.at(path).mode, mode) << path;
    }
    // Every entry belongs to root; the demo's folders are 0755 and its files 0644.
    int demoEntries = 0;
    for (const auto& [path, e] : entries) {
        EXPECT_EQ(e.owner, "root/root") << path;
        // The prefix ends in "/", so the demo folder's own entry is not counted. tree() leaves out
        // its top folder too, which makes the two counts comparable.
        if (path.compare(0, kDemo.size() + 1, kDemo + "/") != 0) continue;
        ++demoEntries;
        // Anything not marked 'd' must look like a plain file, so a symbolic link, which is listed
        // with 'l', fails here.
        EXPECT_EQ(e.mode, e.mode[0] == 'd' ? "drwxr-xr-x" : "-rw-r--r--") << path;
    }
    // The demo exactly, without its generator tools.
    const auto demo = tree(TEIEN_DEMO_DIR);
    // The count is needed besides the comparison of trees: tree() passes over "tools" on both
    // sides, so it alone would not notice the tools in the package.
    EXPECT_EQ(demoEntries, static_cast<int>(demo.size()));
    EXPECT_EQ(tree(root_ / kDemo), demo);
    EXPECT_FALSE(entries.count(kDemo + "/tools"));
    // Where the program, started from the menu, looks for it.
    EXPECT_EQ(teien::library::installedDemo(root_ / "usr/games"), root_ / kDemo);

    const Result fields = run("dpkg-deb -f " + shellQuoted(deb_) + " Package Version Section");
    EXPECT_EQ(fields.output, "Package: teien\nVersion: " + kVersion + "\nSection: games\n");
    // Asked for a single field, dpkg-deb prints the bare value; asked for several, as above, it
    // puts the name before each. That is why the expected Recommends text further down has no name
    // in front.
    const std::string depends = run("dpkg-deb -f " + shellQuoted(deb_) + " Depends").output;
    for (const char* dep : {"libqt6widgets6", "libqt6texttospeech6", "libfluidsynth3", "libsdl2",
                            "libavcodec59", "libarchive13", "libmecab2", "fonts-ipafont-gothic",
                            "timgm6mb-soundfont | sf2-soundfont-gm"})
        EXPECT_NE(depends.find(dep), std::string::npos) << dep << " in " << depends;
    EXPECT_EQ(run("dpkg-deb -f " + shellQuoted(deb_) + " Recommends").output,
              "qt6-translations-l10n, qt6-speech-speechd-plugin, speech-dispatcher, "
              "mecab-ipadic-utf8, edict\n");

    // The menu entry and the metadata, each alone and together with the icon, as a software
    // centre reads them.
    const fs::path share = root_ / "usr/share";
    // The validator can print warnings and still exit with 0, so its output has to be empty as
    // well.
    const Result desktop =
        run("desktop-file-validate " + shellQuoted(share / "applications" / (kId + ".desktop")));
    EXPECT_EQ(desktop.status, 0);
    EXPECT_EQ(desktop.output, "");
    // --no-net keeps the result independent of the network, and --pedantic reports the smallest
    // remarks too. As the whole output is compared, one such remark fails the test even when the
    // status is 0.
    const Result meta = run("LC_ALL=C.UTF-8 appstreamcli validate --no-net --pedantic " +
                            shellQuoted(share / "metainfo" / (kId + ".metainfo.xml")));
    EXPECT_EQ(meta.status, 0);
    EXPECT_EQ(meta.output, "✔ Validation was successful.\n");
    const Result unpacked =
        run("LC_ALL=C.UTF-8 appstreamcli validate-tree --no-net --pedantic " + shellQuoted(root_));
    EXPECT_EQ(unpacked.status, 0);
    EXPECT_EQ(unpacked.output, "✔ Validation was successful.\n");
    const std::string metainfo = readFile(share / "metainfo" / (kId + ".metainfo.xml"));
    // The closing quote is part of the search, so version 1.2.1 is not found in "1.2.10". The text
    // stops there because more attributes may follow.
    EXPECT_NE(metainfo.find("<release version=\"" + kVersion + "\""), std::string::npos)
        << "a release names this version";
}

// The installed demo, which its player cannot write, plays and saves: the save lands in the
// player's own folder and the demo stays as installed.
TEST_F(Package, InstalledDemoPlaysForAnotherUserWithSavesInTheirFolder) {
    // Both chown and setpriv's change of user need root's rights.
    if (geteuid() != 0) GTEST_SKIP() << "only root can run the program as another user";
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    const fs::path home = dir_ / "home";
    // The empty name stands for home itself. Both folders are open to their owner alone and handed
    // to nobody, as a runtime folder must be private to its user. "data" and "config" are not made
    // here: the program can create them inside home.
    for (const char* d : {"", "run"}) {
        fs::create_directories(home / d);
        fs::permissions(home / d, fs::perms::owner_all);
        ASSERT_EQ(chown((home / d).c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    // The save is made when imgSel(0) shows for the second time, after one click on lblSel(0).
    const std::string script = teien::test::kNewGame + "wait 2500\n" + teien::test::readOn(30) +
                               "expect imgSel(0) visible 1\nclick lblSel(0)\nwait 2500\n" +
                               teien::test::readOn(30) +
                               "expect imgSel(0) visible 1\nmenu システム/セーブ/セーブ１\n";
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before the program starts. Root owns the file, hence the read permission for others on
    // the next line.
    std::ofstream(home / "save.script", std::ios::binary) << script;
    fs::permissions(home / "save.script", fs::perms::others_read, fs::perm_options::add);

    // setpriv gives up the user, the group and root's further groups, so no access of root's is
    // left over. HOME and the XDG folders point into home, away from the real ones of whoever runs
    // the tests. The offscreen platform and the dummy driver make do without a display or sound
    // card.
    const Result played =
        run("cd " + shellQuoted(home) +
            " && setpriv --reuid=nobody --regid=nogroup --clear-groups env" +
            " HOME=" + shellQuoted(home) + " XDG_DATA_HOME=" + shellQuoted(home / "data") +
            " XDG_CONFIG_HOME=" + shellQuoted(home / "config") +
            " XDG_RUNTIME_DIR=" + shellQuoted(home / "run") +
            " QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
            shellQuoted(root_ / "usr/games/teien") + " --game " + shellQuoted(root_ / kDemo) +
            " --script " + shellQuoted(home / "save.script") + " --trace " +
            shellQuoted(home / "trace.txt"));
    EXPECT_EQ(played.status, 0) << played.output;
    // A message box ends a scripted game early, which the script's status alone does not show.
    std::istringstream trace(readFile(home / "trace.txt"));
    // The lines are gathered rather than counted, so a failure prints the messages themselves.
    std::string messages;
    for (std::string line; std::getline(trace, line);)
        if (line.find(" msgbox ") != std::string::npos) messages += line + "\n";
    EXPECT_EQ(messages, "");
    EXPECT_EQ(tree(root_ / kDemo), tree(TEIEN_DEMO_DIR));

    // The game's folder name under saves is not assumed; each folder there is searched for
    // save1.dat. Without the is_directory check a missing saves folder would throw, instead of
    // failing below with the program's output.
    std::vector<fs::path> saves;
    const fs::path saveRoot = home / "data/teien/saves";
    if (fs::is_directory(saveRoot))
        for (const auto& game : fs::directory_iterator(saveRoot))
            if (fs::exists(game.path() / "save1.dat")) saves.push_back(game.path() / "save1.dat");
    ASSERT_EQ(saves.size(), 1u) << played.output;
    // The whole file is compared, so a further line or a bare "\n" would fail.
    EXPECT_EQ(readFile(saves[0]), " 2 \r\n");
}
