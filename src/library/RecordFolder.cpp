// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/RecordFolder.h"

#include "platform/GameFolder.h"

#include <QCryptographicHash>
#include <cstdlib>
#include <unistd.h>

namespace fs = std::filesystem;

namespace teien::library {

const std::vector<std::string>& recordFileNames() {
    // Built at the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<std::string> names = {"state.dat", "cgmode.dat", "endlist.dat",
                                                   "save1.dat", "save2.dat",  "save3.dat",
                                                   "save4.dat", "save5.dat",  "save6.dat"};
    return names;
}

bool canWriteFolder(const fs::path& dir) {
    // access() would pass a read-only mount's folder for root; creating a file tells the truth.
    std::string probe = (dir / ".teien-write-test-XXXXXX").string();
    // mkstemp picks a name not yet in use, so no file of the player's is touched.
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

// A scenario that cannot be read gives an empty key just as a missing one does; recordFolder files
// both under "unknown".
std::string gameKey(const fs::path& game) {
    const fs::path scenario = GameFolder(game).find("datafile");
    if (scenario.empty()) return {};
    try {
        return scenarioKey(readFileBytes(scenario));
    } catch (const std::system_error&) {
        return {};
    }
}

std::string scenarioKey(const std::string& bytes) {
    const QByteArray hash =
        QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                 QCryptographicHash::Sha256);
    // 16 hex digits are the first 64 bits of the hash. The key names the saves folder, so another
    // length or hash would leave existing saves unfound.
    return hash.toHex().left(16).toStdString();
}

fs::path recordFolder(const fs::path& game, const fs::path& explicitDir, const fs::path& savesRoot,
                      const std::function<bool(const fs::path&)>& canWrite) {
    // A named folder wins without any test of whether it can be written. The key comes last, as it
    // needs the whole scenario read.
    if (!explicitDir.empty()) return fs::absolute(explicitDir);
    if (canWrite(game)) return {};
    const std::string key = gameKey(game);
    return savesRoot / (key.empty() ? "unknown" : key);
}

} // namespace teien::library
