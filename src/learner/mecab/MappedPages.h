// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files mapped read-only that a look-up reads scattered pages of: MeCab's dictionary. The kernel
// maps a whole large folio of the page cache around each page read, so that over a session the
// program would come to hold most of the 50 MB; letting the pages go once a line is split keeps
// none (they stay in the page cache, and come back at the cost of a minor fault).
#include <cstddef>
#include <filesystem>
#include <utility>
#include <vector>

namespace teien::learner {

class MappedPages {
  public:
    void add(const void* at, std::size_t size);
    // Every mapping of a file in folder (after links), as /proc/self/maps lists them.
    void addFilesIn(const std::filesystem::path& folder);
    void release() const;

  private:
    std::vector<std::pair<void*, std::size_t>> ranges_;
};

} // namespace teien::learner
