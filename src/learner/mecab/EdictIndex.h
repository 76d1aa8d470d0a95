// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// EDICT looked up through its index, mapped read-only: only the pages a look-up touches are
// read. The index is made once and again whenever EDICT changes; one that does not match its
// checksum, its size or its source is made afresh, never read.
#include "learner/Lookup.h"

#include <filesystem>
#include <memory>

namespace teien::learner {

class EdictIndex final : public Dictionary {
  public:
    // EDICT at source through its index in folder; null with the reason in failure.
    static std::unique_ptr<EdictIndex> open(const std::filesystem::path& source,
                                            const std::filesystem::path& folder,
                                            std::string& failure);
    ~EdictIndex() override;
    std::vector<Entry> find(std::string_view key) const override;

  private:
    EdictIndex() = default;
    std::string_view region(std::uint64_t offset, std::uint64_t size) const;
    std::uint32_t number(std::string_view region, std::uint64_t i) const;
    std::string_view line(std::uint32_t n) const;

    const char* map_ = nullptr;
    std::size_t size_ = 0;
    std::string_view lines_, places_, keyText_, keys_, refs_;
};

} // namespace teien::learner
