// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's own saves of one story beside the game's six: the quick slot and three automatic
// ones, each a JSON file with the page's snapshot and a PNG of the view, kept in
// $XDG_DATA_HOME/teien/saves/KEY/ and never in the game folder.
#include "comforts/Snapshot.h"

#include <QDateTime>
#include <QImage>
#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace teien::comforts {

struct SaveFile {
    std::string name;     // "quick", "auto1" .. "auto3"
    std::string key;      // the scenario's KEY it was made for
    QDateTime date;       // when it was written (UTC)
    long long serial = 0; // orders the saves of a folder: higher is newer
    std::string line;     // the page's first line (UTF-8)
    Snapshot snapshot;
};

class SaveFolder {
  public:
    static constexpr std::array<const char*, 4> kNames = {"quick", "auto1", "auto2", "auto3"};
    static constexpr int kPictureScale = 2; // each side of the view halved: a quarter of it

    explicit SaveFolder(std::filesystem::path dir) : dir_(std::move(dir)) {}
    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path json(const std::string& name) const { return dir_ / (name + ".json"); }
    std::filesystem::path png(const std::string& name) const { return dir_ / (name + ".png"); }

    // Writes name.json and name.png (when view is not null), each atomically. Throws
    // std::exception with a message when it cannot.
    void write(const std::string& name, const std::string& key, const std::string& line,
               const Snapshot& s, const QImage& view) const;
    // The save, or nothing with why set (in the player's language) when there is none, it is
    // damaged, made by a newer version or for another scenario than key.
    std::optional<SaveFile> read(const std::string& name, const std::string& key,
                                 std::string& why) const;
    bool exists(const std::string& name) const;
    // The automatic save to write next: an unused one, else the oldest.
    std::string nextAuto() const;
    // The newest automatic save, or "" when there is none.
    std::string newestAuto() const;

  private:
    // What a file's header says, without checking the rest: for ordering.
    long long serialOf(const std::string& name) const;
    std::filesystem::path dir_;
};

} // namespace teien::comforts
