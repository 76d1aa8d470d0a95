// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Japanese names as a copy from a Windows disk keeps them: CP932 bytes on disk, for the files,
// the game folder itself, and the folder named on the command line.
#include "media/Engine.h"
#include "media/Wave.h"
#include "platform/GameFolder.h"
#include "platform/Sjis.h"
#include "session/Session.h"
#include "support/Command.h"
#include "support/DemoScript.h"
#include "support/Files.h"
#include "support/Harness.h"
#include "support/QuietHost.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace teien;

namespace {

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (auto at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

// The demo with two sounds under Japanese names ("ソ" ends in the byte 0x5C) and every
// Japanese name written as CP932 bytes when cp932 is set.
void copyDemo(const fs::path& to, bool cp932) {
    fs::create_directories(to);
    fs::copy(TEIEN_DEMO_DIR, to, fs::copy_options::recursive);
    fs::remove_all(to / "tools");
    fs::rename(to / "se" / "door.wav", to / "se" / fs::u8path("扉.wav"));
    fs::rename(to / "voice" / "souma01.wav", to / "voice" / fs::u8path("ソウマ一.wav"));
    std::string story = test::readFile(to / "datafile");
    replaceAll(story, "se\\door.wav", "se\\" + sjis::fromUtf8("扉.wav"));
    replaceAll(story, "voice\\souma01.wav", "voice\\" + sjis::fromUtf8("ソウマ一.wav"));
    std::ofstream(to / "datafile", std::ios::binary | std::ios::trunc) << story;
    if (!cp932) return;
    std::vector<fs::path> all;
    for (const auto& e : fs::recursive_directory_iterator(to))
        all.push_back(e.path());
    // Deepest first, so a folder is renamed after what it holds.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const std::string name = it->filename().string();
        const std::string bytes = sjis::fromUtf8(name);
        if (bytes != name) fs::rename(*it, it->parent_path() / bytes);
    }
}

class Warnings : public test::QuietHost {
  public:
    void warn(const std::string& text) override { said += text + "\n"; }
    std::string said;
};

struct Layout {
    const char* name;
    bool cp932Names;
    const char* folder; // the game folder's own name, UTF-8
};

struct Kind {
    const char* name;
    std::string gamePath; // CP932, as the game names it
    std::function<bool(Session&, const std::string&)> opens;
};

} // namespace

TEST(FileNames, EveryKindOfFileOpensUnderEachSpellingOfItsName) {
    const Layout layouts[] = {
        {"UTF-8 names", false, "game"},
        {"CP932 names", true, "game"},
        {"CP932 names in a CP932 folder", true, "ソフト表"},
    };
    const auto readable = [](Session& s, const std::string& p) {
        return !s.form.readGameFile(p).empty();
    };
    const auto picture = [](Session& s, const std::string& p) {
        s.form.loadPicture(s.form.Picture1, p);
        return s.form.Picture1.picture.width() > 0;
    };
    const Kind kinds[] = {
        {"scenario", "%GAME%\\datafile", readable},
        {"JPEG picture", cp("%GAME%\\Data\\題字.jpg"), picture},
        {"BMP picture", cp("%GAME%\\Data\\お断り.bmp"), picture},
        {"wave", cp("%GAME%\\voice\\ソウマ一.wav"),
         [](Session& s, const std::string& p) {
             return media::loadWave(s.folder.find(p)) != nullptr;
         }},
        {"MIDI", cp("%GAME%\\midi\\ソウマのテーマ.mid"),
         [](Session& s, const std::string& p) {
             s.form.mciSendString("Open \"" + p + "\" alias MIDI1");
             const std::string length = s.form.mciSendString("Status MIDI1 length");
             s.form.mciSendString("Close MIDI1");
             return !length.empty() && length != "0";
         }},
        {"video", cp("%GAME%\\avi\\噴水.mpg"),
         [](Session& s, const std::string& p) { return s.media->video().open(s.folder.find(p)); }},
        {"record", "%GAME%\\cgmode.dat", readable},
        {"list", "%GAME%\\Scenelist.dat", readable},
        {"save", "%GAME%\\save2.dat",
         [](Session& s, const std::string& p) {
             s.form.writeRecord(p, " 1 \r\n");
             return s.form.readGameFile(p) == " 1 \r\n";
         }},
    };
    for (const Layout& layout : layouts) {
        test::TempGame base;
        const fs::path dir = base.dir() / sjis::fromUtf8(layout.folder);
        copyDemo(dir, layout.cp932Names);
        // The soundfont under a CP932 name too.
        const fs::path soundfont = base.dir() / cp("音色.sf2");
        fs::create_symlink("/usr/share/sounds/sf2/TimGM6mb.sf2", soundfont);
        Warnings host;
        SessionOptions options;
        options.game = dir;
        options.soundfont = soundfont;
        options.realTime = false;
        Session session(options, host);
        for (const Kind& kind : kinds) {
            bool opened = false;
            try {
                opened = kind.opens(session, kind.gamePath);
            } catch (const std::exception& e) {
                ADD_FAILURE() << layout.name << ", " << kind.name << ": " << e.what();
            }
            EXPECT_TRUE(opened) << layout.name << ", " << kind.name;
        }
        EXPECT_EQ(host.said, "") << layout.name;
    }
}

TEST(FileNames, AFileThatCannotBeReadIsNotCalledABadPicture) {
    test::TempGame game;
    Warnings host;
    SessionOptions options;
    options.game = game.dir();
    options.realTime = false;
    Session session(options, host);
    const std::string name = cp("%GAME%\\Data\\題字.jpg");
    // A folder where the picture should be: it exists, but nothing can be read from it.
    fs::path file = session.folder.find(name);
    fs::remove(file);
    fs::create_directory(file);
    try {
        session.form.loadPicture(session.form.Picture1, name);
        ADD_FAILURE() << "a folder loaded as a picture";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()).find("形式"), std::string::npos) << e.what();
    }
    fs::remove(file);
    std::ofstream(file, std::ios::binary) << "not a picture";
    try {
        session.form.loadPicture(session.form.Picture1, name);
        ADD_FAILURE() << "text loaded as a picture";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "ピクチャの形式が正しくありません。(Data\\題字.jpg)");
    }
}

// The whole demo, every name in CP932 bytes, in a folder whose name is CP932 too, given on the
// command line: it plays to both endings with no message and no warning.
TEST(FileNames, TheDemoCopiedFromAWindowsDiskPlaysToItsEnd) {
    test::TempGame base;
    const fs::path dir = base.dir() / cp("ヴェルモラ表");
    copyDemo(dir, true);
    std::ofstream(base.dir() / "play.script", std::ios::binary) << test::demoPlaythroughScript();
    const std::string q = "'" + base.dir().string() + "/";
    const auto r =
        test::runCommand(std::string(TEIEN_BINARY) + " --game " + q + cp("ヴェルモラ表") +
                         "' --script " + q + "play.script' --trace " + q + "trace.txt' 2>&1");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("teien:"), std::string::npos) << r.output; // no warning
    const std::string trace = test::readFile(base.dir() / "trace.txt");
    EXPECT_EQ(trace.find(" msgbox "), std::string::npos);
    EXPECT_NE(trace.find("load Picture1 %GAME%\\Data\\題字.jpg"), std::string::npos);
    EXPECT_EQ(test::readFile(dir / "save3.dat"), " 2 \r\n");
    EXPECT_EQ(test::readFile(dir / "endlist.dat"), "4\r\n1\r\n1\r\n1\r\n1\r\n");
}
