// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "translation/PoExport.h"

#include "game/Design.h"
#include "library/RecordFolder.h"
#include "platform/GameFolder.h"
#include "translation/PoFile.h"
#include "translation/ScriptText.h"

#include <cstdio>
#include <system_error>
#include <vector>

namespace teien::translation {

// Turns a game's scenario into a PO template for translators. The scenario's bytes are read once
// and serve both for the key in the header and for ScriptEntries, so the offsets belong to the
// scenario the key names. Each entry then becomes a message with an empty translation, and
// WritePoFile writes them all.
int ExportText(const std::filesystem::path& game, const std::string& out, std::ostream& err) {
    const std::filesystem::path scenario = GameFolder(game).find("datafile");
    std::string bytes;
    try {
        // Thrown so that a missing scenario and an unreadable one end in the same report.
        if (scenario.empty())
            throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory));
        bytes = readFileBytes(scenario);
    } catch (const std::system_error& e) {
        err << "teien: no scenario \"datafile\" to export in " << game.string() << " ("
            << e.code().message() << ")\n";
        return 1;
    }
    const std::string head = std::string("Project-Id-Version: ") + kWindowCaption +
                             "\n"
                             "Report-Msgid-Bugs-To: \n"
                             "PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\n"
                             "Last-Translator: FULL NAME <EMAIL@ADDRESS>\n"
                             "Language-Team: LANGUAGE <LL@li.org>\n"
                             "Language: \n"
                             "MIME-Version: 1.0\n"
                             "Content-Type: text/plain; charset=UTF-8\n"
                             "Content-Transfer-Encoding: 8bit\n"
                             "X-Teien-Scenario: " +
                             library::scenarioKey(bytes) + "\n";
    std::vector<PoMessage> messages;
    // The offset as msgctxt keeps two pages with the same text as separate entries, since gettext
    // tells messages apart by context and msgid together.
    for (const ScriptEntry& e : ScriptEntries(bytes))
        messages.push_back({std::to_string(e.offset), e.text, "", false, e.line,
                            e.kind == ScriptEntry::Kind::Caption ? "choice" : ""});
    std::vector<PoProblem> problems;
    const bool written = WritePoFile(out.empty() ? "-" : out, head, messages, problems);
    // Warnings are printed too, so there can be lines on err although the status is 0.
    for (const PoProblem& p : problems)
        err << "teien: " << (p.file.empty() ? "" : p.file + ": ") << p.message << '\n';
    if (out == "-" || out.empty()) std::fflush(stdout);
    return written ? 0 : 1;
}

} // namespace teien::translation
