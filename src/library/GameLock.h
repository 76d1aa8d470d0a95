// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One player at a time on a game's records: a second window on the same game would write the
// same saves behind the first one's back.
#include <QLockFile>
#include <filesystem>
#include <memory>
#include <string>

namespace teien::library {

// Where the locks are kept: $XDG_RUNTIME_DIR/teien, else the player's cache folder.
std::filesystem::path locksDir();

class GameLock {
  public:
    // Takes the lock for the folder the game's records are written to. A lock whose process has
    // ended is taken over.
    explicit GameLock(const std::filesystem::path& recordFolder);
    bool held() const { return held_; }
    // Another process holds it (else, when not held, the lock could not be made at all).
    bool takenByAnother() const { return takenByAnother_; }
    // That process, or 0 when its lock does not say.
    long long holder() const { return holder_; }

  private:
    std::unique_ptr<QLockFile> file_;
    bool held_ = false;
    bool takenByAnother_ = false;
    long long holder_ = 0;
};

} // namespace teien::library
