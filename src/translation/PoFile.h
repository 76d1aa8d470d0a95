// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PO files read and written by gettext's own library, which lives in a module loaded at the
// first PO file: most runs read none.
#include <filesystem>
#include <string>
#include <vector>

namespace teien::translation {

struct PoProblem {
    std::string file;
    int line = 0; // 1-based; 0 when the problem is not at one line
    std::string message;
    bool error = true; // false for a warning
};

struct PoMessage {
    std::string context; // msgctxt; empty when it has none
    std::string id;
    std::string text; // msgstr
    bool fuzzy = false;
    int line = 0;        // its "#: datafile:N" reference (read), or the one to write; 0: none
    std::string comment; // the extracted comment, written only
};

struct PoContents {
    std::vector<std::string> fields; // the header's values of the fields asked for, in order
    std::vector<int> fieldCounts;    // how many times each is in the header (the first counts)
    std::vector<PoMessage> messages; // every live message with a msgid, header and obsolete not
    std::vector<PoProblem> problems; // what reading found
    std::vector<PoProblem> checks;   // what checking every message's format found, if asked
};

// Reads file; fieldNames: header fields wanted; check: every message's format checked too.
// False when it cannot be read, with the reasons in problems.
bool ReadPoFile(const std::filesystem::path& file, const std::vector<std::string>& fieldNames,
                bool check, PoContents& out);

// Writes header (the header entry's msgstr, marked fuzzy) and messages to file ("-": standard
// output). False when anything worse than a warning was reported.
bool WritePoFile(const std::string& file, const std::string& header,
                 const std::vector<PoMessage>& messages, std::vector<PoProblem>& problems);

} // namespace teien::translation

extern "C" {
using TeienReadPo = bool (*)(const char* file, const std::vector<std::string>& fieldNames,
                             bool check, teien::translation::PoContents& out);
using TeienWritePo = bool (*)(const char* file, const std::string& header,
                              const std::vector<teien::translation::PoMessage>& messages,
                              std::vector<teien::translation::PoProblem>& problems);
}
