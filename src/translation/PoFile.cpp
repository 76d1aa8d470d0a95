// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "translation/PoFile.h"

#include "platform/Module.h"

namespace teien::translation {

namespace {

// Passes PO reading and writing on to functions looked up by name in a separate module. The cast
// to F is unchecked, so the alias given must match the function's real signature. A failed lookup
// adds a problem and returns null.
template <typename F>
F poSymbol(const char* name, const std::string& file, std::vector<PoProblem>& problems) {
    std::string failure;
    const auto f = reinterpret_cast<F>(media::moduleSymbol(TEIEN_PO_MODULE, name, failure));
    if (!f) problems.push_back({file, 0, "the PO module could not be loaded: " + failure, true});
    return f;
}

} // namespace

bool ReadPoFile(const std::filesystem::path& file, const std::vector<std::string>& fieldNames,
                bool check, PoContents& out) {
    const auto read = poSymbol<TeienReadPo>("teien_read_po", file.string(), out.problems);
    // The null test comes first, so a module that did not load gives false without a call.
    return read && read(file.c_str(), fieldNames, check, out);
}

bool WritePoFile(const std::string& file, const std::string& header,
                 const std::vector<PoMessage>& messages, std::vector<PoProblem>& problems) {
    const auto write = poSymbol<TeienWritePo>("teien_write_po", file, problems);
    return write && write(file.c_str(), header, messages, problems);
}

} // namespace teien::translation
