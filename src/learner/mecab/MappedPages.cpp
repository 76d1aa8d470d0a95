// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "learner/mecab/MappedPages.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/mman.h>

namespace teien::learner {

void MappedPages::add(const void* at, std::size_t size) {
    if (at && size) ranges_.emplace_back(const_cast<void*>(at), size);
}

void MappedPages::addFilesIn(const std::filesystem::path& folder) {
    std::error_code ec;
    // The kernel lists resolved paths, hence canonical. The closing slash keeps a folder "dic"
    // from matching files in "dic2".
    const std::string prefix = std::filesystem::canonical(folder, ec).string() + "/";
    if (ec) return;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        // "begin-end perms offset dev inode path"
        std::istringstream fields(line);
        std::string range, perms, offset, device, inode, path;
        fields >> range >> perms >> offset >> device >> inode >> path;
        // Mappings without a path fail the prefix test. Writable ones are left out because
        // MADV_DONTNEED would throw away changes made to private pages.
        if (!path.starts_with(prefix) || perms.find('w') != std::string::npos) continue;
        const std::size_t dash = range.find('-');
        if (dash == std::string::npos) continue;
        const auto begin = std::stoull(range.substr(0, dash), nullptr, 16);
        const auto end = std::stoull(range.substr(dash + 1), nullptr, 16);
        if (end > begin)
            add(reinterpret_cast<void*>(static_cast<std::uintptr_t>(begin)), end - begin);
    }
}

// The ranges must still be mapped as they were when added: addresses are kept here, not the
// mappings themselves. They stay readable afterwards, and the next access faults the page in
// again.
void MappedPages::release() const {
    for (const auto& [at, size] : ranges_)
        ::madvise(at, size, MADV_DONTNEED);
}

} // namespace teien::learner
