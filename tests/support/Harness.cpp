// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Harness.h"

#include "platform/Sjis.h"

#include <QApplication>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace teien::test {

// Pictures and fonts need a GUI application, menus a widget one; tests run offscreen.
void ensureApp() {
    // An application made earlier, by whatever code, is kept, so repeated calls cost nothing and
    // TempGame can call this in its constructor.
    if (QCoreApplication::instance()) return;
    // QApplication takes argc by reference and keeps using argv, so both must live as long as the
    // application does.
    static int argc = 1;
    static char name[] = "teien_tests";
    static char* argv[] = {name, nullptr};
    // The platform plugin is chosen while QApplication is constructed, so this has to be set
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: input devices the tests create would outlive the application's own
    // teardown at exit and crash there.
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

namespace {
// create_directories does not complain about a folder that is already there, so only the two
// random numbers keep parallel test processes apart.
fs::path freshDir() {
    std::random_device rd;
    fs::path dir =
        fs::temp_directory_path() / ("teien-test-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir);
    return dir;
}
} // namespace

// A fixture name is taken relative to the test data folder. The bool only selects the constructor
// that takes a full path; its value is ignored.
TempGame::TempGame(const std::string& fixture)
    : TempGame(fs::path(TEIEN_TEST_DATA) / fixture, true) {}

TempGame::TempGame(const fs::path& source, bool) : dir_(freshDir()) {
    ensureApp();
    // dir_ already exists, so the contents of source land directly in it, not in a subfolder named
    // after source.
    fs::copy(source, dir_, fs::copy_options::recursive);
}

// The read folder is a sibling of dir_, so it needs its own removal. The error_code overloads keep
// a failed removal from throwing out of the destructor, and a read folder that was not made is no
// error.
TempGame::~TempGame() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
    fs::remove_all(readFolder(), ec);
}

// rel is UTF-8, which lets tests name files such as 題字.jpg directly.
fs::path TempGame::operator/(const std::string& rel) const {
    return dir_ / fs::u8path(rel);
}

// The bytes go out unchanged, so text for the game has to pass through gameText first. An existing
// file is replaced whole.
void TempGame::write(const std::string& rel, const std::string& bytes) const {
    fs::path p = *this / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// A missing file and an empty one both give an empty string; exists() tells them apart.
std::string TempGame::read(const std::string& rel) const {
    std::ifstream in(*this / rel, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool TempGame::exists(const std::string& rel) const {
    return fs::exists(*this / rel);
}

bool RunResult::has(const std::string& line) const {
    return find(line) >= 0;
}

// To check an order, pass the index of one hit plus one as from for the next search. from must not
// be negative; past the end it gives -1.
int RunResult::find(const std::string& line, int from) const {
    for (int i = from; i < static_cast<int>(trace.size()); ++i)
        if (trace[i] == line) return i;
    return -1;
}

// compare clamps to the length of the line, so a line shorter than prefix is just unequal. An
// empty prefix matches all lines.
std::vector<std::string> RunResult::starting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : trace)
        if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l);
    return out;
}

// An exception from parsing or running does not reach the test: it becomes a "script:" line in
// errors and status 2. What was traced before it is still returned.
RunResult runScript(const TempGame& game, const std::string& script) {
    RunResult r;
    std::ostringstream trace, errors;
    ScriptRunner::Options options;
    options.session.game = game.dir();
    options.session.readFolder = game.readFolder();
    options.scriptDir = game.dir();
    options.trace = &trace;
    options.errors = &errors;
    try {
        auto steps = parseScript(script);
        ScriptRunner runner(options);
        r.status = runner.run(steps);
    } catch (const std::exception& e) {
        errors << "script:" << e.what() << '\n';
        r.status = 2;
    }
    r.errors = errors.str();
    std::istringstream lines(trace.str());
    std::string line;
    while (std::getline(lines, line)) {
        r.timed.push_back(line);
        // Cuts up to the first blank: "3000 click" becomes "click". Without a blank, find gives
        // npos, and npos + 1 wraps to 0, so the whole line stays. Both vectors grow together, so
        // an index into trace fits timed too.
        r.trace.push_back(line.substr(line.find(' ') + 1));
    }
    return r;
}

// Overwrites the scenario in the temporary copy, so a later runScript on the same game plays this
// story as well.
RunResult playStory(const TempGame& game, const std::string& story, const std::string& steps) {
    game.write("datafile", gameText(story));
    return runScript(game, kNewGame + steps);
}

// A line break becomes four visible characters, backslash r backslash n, not control bytes. Other
// characters pass unchanged.
std::string quoted(const std::string& utf8) {
    std::string out;
    for (char c : utf8)
        out += c == '\n' ? std::string("\\r\\n") : std::string(1, c);
    return "\"" + out + "\"";
}

std::string readOn(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "click imgAhead\nwait 2500\n";
    return s;
}

// Expects bare "\n" in the input: a "\r\n" would come out with two carriage returns.
std::string gameText(const std::string& utf8) {
    std::string crlf;
    for (char c : utf8) {
        if (c == '\n')
            crlf += "\r\n";
        else
            crlf += c;
    }
    return sjis::fromUtf8(crlf);
}

} // namespace teien::test
