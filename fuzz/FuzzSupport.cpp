// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzSupport.h"

#include "session/Wiring.h"

#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace teien::fuzz {

namespace {
fs::path makeDir() {
    // Records are written with fsync: a folder in memory keeps thousands of runs a second.
    fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    // The process id in the name keeps fuzz processes that run side by side out of each other's
    // files. A folder that is already there is no error.
    fs::path dir = base / ("teien-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(dir / "data" / "smallsize");
    fs::create_directories(dir / "midi");
    fs::create_directories(dir / "se");
    fs::create_directories(dir / "avi");
    return dir;
}

void picture(const fs::path& file, int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(0x336699);
    img.save(QString::fromStdString(file.string()));
}

// The error_code form is used because this runs as an exit handler, where an escaping exception
// would terminate the process.
void removeDir() {
    std::error_code ec;
    fs::remove_all(gameDir(), ec);
}
} // namespace

const fs::path& gameDir() {
    static const fs::path dir = makeDir();
    return dir;
}

// The stream is a temporary, so the file is closed and readable by the time put returns.
void put(const std::string& name, const std::string& bytes) {
    std::ofstream(gameDir() / name, std::ios::binary | std::ios::trunc) << bytes;
}

// Each list states its count first and holds that many entries, as cgmode.dat has 3 and then three
// flags.
void resetRecords() {
    put("state.dat", " 1 \r\n 1 \r\n 1 \r\n");
    put("cgmode.dat", "3\r\n#TRUE#\r\n#FALSE#\r\n#TRUE#\r\n");
    put("endlist.dat", "4\r\n1\r\n1\r\n1\r\n1\r\n");
    put("Scenelist.dat", "2\r\n\"一\"\r\n\"二\"\r\n");
    put("list.dat", "1\r\n\"song\"\r\n");
    put("animelist.dat", "1\r\n\"movie\"\r\n");
}

// Further calls return at once. The application keeps references to argc and argv, so they are
// static like the application itself.
void init() {
    if (QGuiApplication::instance()) return;
    // Qt reads this variable while the application is constructed, so it must be set before that.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "teien_fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    const fs::path& dir = gameDir();
    // Pictures of the wrong size too: the transitions must cope with whatever the game holds.
    picture(dir / "data" / "001.jpg", 640, 480);
    picture(dir / "data" / "002.jpg", 32, 24);
    picture(dir / "data" / "010.jpg", 640, 480);
    picture(dir / "data" / "nothing.jpg", 640, 480);
    picture(dir / "data" / "nowload.jpg", 640, 480);
    picture(dir / "data" / "smallsize" / "001.jpg", 80, 60);
    // The length is given because the literal holds zero bytes: a plain C string would end after
    // the first four of the 8.
    std::ofstream(dir / "midi" / "song.mid", std::ios::binary) << std::string("MThd\0\0\0\6", 8);
    std::ofstream(dir / "se" / "a.wav", std::ios::binary) << "RIFF";
    std::ofstream(dir / "avi" / "movie.mpg", std::ios::binary) << "mpg";
    resetRecords();
    // Registered after gameDir() has built its static path, so at exit the handler runs while that
    // path still exists.
    std::atexit(removeDir);
}

Game::Game()
    : folder(gameDir()), media([this](const std::string& p) { return folder.find(p); }),
      form(folder, host, media) {
    Wire(form);
}

} // namespace teien::fuzz
