// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which lines of a scenario the player has seen, kept per scenario in
// $XDG_DATA_HOME/teien/read/KEY.dat: a header (magic, version, line count) and a bitmap over
// the scenario's lines. KEY comes from the scenario's bytes, so a changed scenario starts
// afresh.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace teien::comforts {

// Line numbers of a scenario's bytes, counted as the scenario reader reads lines: each ends at
// a CR, and an LF right after the CR belongs to it.
class ScenarioLines {
  public:
    ScenarioLines() = default;
    explicit ScenarioLines(const std::string& bytes);
    std::size_t count() const { return starts_.size(); }
    // The 0-based number of the line that holds the byte at offset.
    std::size_t lineAt(std::size_t offset) const;

  private:
    std::vector<std::size_t> starts_;
};

class ReadRecord {
  public:
    ReadRecord() = default;
    // The record of this scenario in folder (folder/KEY.dat). Missing: nothing read yet. A
    // damaged file (bad magic, version, count or size) is renamed to KEY.dat.bad with one
    // warning, and the record starts afresh.
    static ReadRecord open(const std::filesystem::path& folder, const std::string& scenarioBytes,
                           const std::function<void(const std::string&)>& warn);
    static std::string keyOf(const std::string& scenarioBytes);

    std::size_t lineCount() const { return lines_; }
    bool isRead(std::size_t line) const;
    void markRead(std::size_t line); // a line past the count is ignored
    bool dirty() const { return dirty_; }
    // Writes the file atomically when dirty; false when it could not be written (the record
    // stays dirty and in memory).
    bool save();
    const std::filesystem::path& file() const { return file_; }

  private:
    std::filesystem::path file_;
    std::size_t lines_ = 0;
    std::vector<std::uint8_t> bits_;
    bool dirty_ = false;
};

} // namespace teien::comforts
