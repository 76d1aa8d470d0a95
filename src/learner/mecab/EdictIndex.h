// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// EDICT looked up through its index, of which only the samples of its keys are held; a look-up
// reads one block of keys and the lines it names. The index is made once and again whenever
// EDICT changes; one that does not match its checksum, its size or its source is made afresh,
// never read.
//
// The index is read, not mapped: the kernel maps a whole large folio of the page cache at each
// fault (150 KB a fault, measured), so that one line's look-ups made the program hold 16 MB of
// a mapped index, where reading takes a few hundred bytes a look-up.
#include "learner/Lookup.h"
#include "learner/mecab/IndexFiles.h"
#include "learner/mecab/IndexFormat.h"

#include <filesystem>
#include <memory>
#include <vector>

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
    bool openOrMake(const SourceFile& edict, const std::filesystem::path& file,
                    std::string& failure);
    // Whether the index open is whole, made from edict, and its samples in order.
    bool usable(const SourceFile& edict);
    bool readSamples();
    // size bytes at offset of region r, when they lie inside it.
    bool read(const index::Region& r, std::uint64_t offset, std::uint64_t size,
              std::string& out) const;
    std::string line(std::uint32_t n) const;

    int fd_ = -1;
    index::Header h_{};
    std::uint64_t keyCount_ = 0;
    std::string sampleText_;
    std::vector<std::uint32_t> sampleEnds_;
};

} // namespace teien::learner
