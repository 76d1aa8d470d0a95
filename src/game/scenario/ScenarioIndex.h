// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the labels, save points and scene marks of a scenario file stand, found in one pass so
// that a jump or a load in a long story costs what it costs in a short one. Every lookup gives
// what a scan from the top by LineReader's line rule would find first.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace teien {

class ScenarioIndex {
  public:
    // bytes must outlive the index: the keys point into them.
    explicit ScenarioIndex(const std::string& bytes);

    // The reading position after the first line that is "." followed by exactly target.
    std::optional<std::size_t> label(std::string_view target) const;
    // The reading position after the first line whose text from its second character is
    // exactly key, which starts with "p " (a save-point number follows); the first character
    // of the line may be anything.
    std::optional<std::size_t> savePoint(std::string_view key) const;
    // The scene mark ".h N" as the replay looks for it: the label "h N".
    std::optional<std::size_t> sceneMark(int number) const;

    std::size_t labelCount() const { return labels_.size(); }
    std::size_t savePointCount() const { return savePoints_.size(); }

  private:
    // Key: the line from its second character; value: where that line starts.
    using Map = std::unordered_map<std::string_view, std::size_t>;
    std::optional<std::size_t> after(const Map& map, std::string_view key) const;
    Map labels_, savePoints_;
};

// One version of a scenario file: its bytes, and its index built on first use.
class ScenarioSource {
  public:
    explicit ScenarioSource(std::string bytes)
        : bytes_(std::make_shared<const std::string>(std::move(bytes))) {}
    const std::string& bytes() const { return *bytes_; }
    // The same bytes, for readers that keep them alive on their own.
    const std::shared_ptr<const std::string>& shared() const { return bytes_; }
    const ScenarioIndex& index() const;

  private:
    std::shared_ptr<const std::string> bytes_;
    mutable std::once_flag built_;
    mutable std::unique_ptr<ScenarioIndex> index_;
};

// The file's source, read and kept while the file keeps its path, size and modification time,
// so reopening an unchanged story neither reads nor indexes it again. Throws
// std::system_error when the file cannot be read.
std::shared_ptr<const ScenarioSource> ScenarioSourceOf(const std::filesystem::path& file);

} // namespace teien
