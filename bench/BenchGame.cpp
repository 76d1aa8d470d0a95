// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchGame.h"

#include "platform/Sjis.h"
#include "session/Wiring.h"

#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace teien::bench {

// Writes a story of a chosen length and sets up a throwaway copy of the demo to run it in. While
// it writes, the generator notes the places near the end that callers later seek or jump to. The
// constructor fills a fresh folder before it builds the window over it, and the destructor drops
// the window before deleting the folder.
Scenario GenerateScenario(std::size_t lines) {
    // At least four blocks, so blocks - 2 below cannot wrap around when lines is small or zero.
    const std::size_t blocks = std::max<std::size_t>(lines / 10, 4);
    // Save points are 16-bit: a long story numbers every few blocks, as a real one would.
    const std::size_t stride = blocks / 30000 + 1;
    const std::string text1 = sjis::fromUtf8("庭園の門をくぐると、静かな池が見えた。");
    const std::string text2 = sjis::fromUtf8("「ここに来るのは、十年ぶりだね」");
    const std::string text3 = sjis::fromUtf8("彼女はそう言って、古い石灯籠に触れた。");
    Scenario s;
    s.bytes.reserve(lines * 32);
    for (std::size_t b = 0; b < blocks; ++b) {
        const bool save = b % stride == 0;
        // A million lines give 100000 blocks and a stride of 4, so the last point is 99999 / 4 =
        // 24999.
        const int point = static_cast<int>(b / stride);
        if (save) s.bytes += ".p " + std::to_string(point) + "\r\n";
        // Taken after any .p line, so a seek lands on the page's text.
        if (b == blocks - 2) s.lastPage = s.bytes.size();
        s.bytes += text1 + "\r\n" + text2 + "\r\n" + text3 + "\r\n.\r\n";
        const std::string label = "*L" + std::to_string(b);
        s.bytes += "." + label + "\r\n";
        // The scene that the replay starts sits in the last blocks.
        if (b == blocks - 2) s.bytes += ".h 1\r\n";
        if (b == blocks - 1) s.bytes += ".h 2\r\n";
        s.bytes += text2 + "\r\n" + text1 + "\r\n";
        s.bytes += save ? ".\r\n" : text3 + "\r\n.\r\n";
        if (b == blocks - 2) s.lastLabel = label;
        if (save) s.lastSave = static_cast<std::int16_t>(point);
    }
    return s;
}

namespace {
fs::path freshDir() {
    std::random_device rd;
    fs::path dir =
        fs::temp_directory_path() / ("teien-bench-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir);
    return dir;
}
} // namespace

BenchGame::BenchGame(const std::string& scenario) : dir_(freshDir()) {
    fs::copy(TEIEN_DEMO_DIR, dir_, fs::copy_options::recursive);
    // The temporary stream closes at the end of this statement, so the new datafile is written out
    // before the window exists.
    if (!scenario.empty())
        std::ofstream(dir_ / "datafile", std::ios::binary | std::ios::trunc) << scenario;
    folder_ = std::make_unique<GameFolder>(dir_);
    media_ =
        std::make_unique<SilentMedia>([this](const std::string& p) { return folder_->find(p); });
    window_ = std::make_unique<Form>(*folder_, host_, *media_);
    Wire(*window_);
}

BenchGame::~BenchGame() {
    window_.reset();
    std::error_code ec;
    // With an error code, a failed removal does not throw out of the destructor.
    fs::remove_all(dir_, ec);
}

std::string BenchGame::failure() const {
    if (!host_.lastBox.empty()) return host_.lastBox;
    return window_->ended() ? "the program ended" : "";
}

} // namespace teien::bench
