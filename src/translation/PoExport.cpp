// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "translation/PoExport.h"

#include "library/RecordFolder.h"
#include "platform/GameFolder.h"
#include "translation/PoErrors.h"
#include "translation/ScriptText.h"

#include <cstdio>
#include <gettext-po.h>
#include <system_error>

namespace teien::translation {

int ExportText(const std::filesystem::path& game, const std::string& out, std::ostream& err) {
    const std::filesystem::path scenario = GameFolder(game).find("datafile");
    std::string bytes;
    try {
        if (scenario.empty())
            throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory));
        bytes = readFileBytes(scenario);
    } catch (const std::system_error& e) {
        err << "teien: no scenario \"datafile\" to export in " << game.string() << " ("
            << e.code().message() << ")\n";
        return 1;
    }
    po_file_t file = po_file_create();
    po_message_iterator_t it = po_message_iterator(file, nullptr);
    po_message_t header = po_message_create();
    po_message_set_msgid(header, "");
    const std::string head = "Project-Id-Version: " + game.filename().string() +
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
    po_message_set_msgstr(header, head.c_str());
    po_message_set_fuzzy(header, 1);
    po_message_insert(it, header);
    for (const ScriptEntry& e : ScriptEntries(bytes)) {
        po_message_t m = po_message_create();
        po_message_set_msgctxt(m, std::to_string(e.offset).c_str());
        po_message_set_msgid(m, e.text.c_str());
        po_message_set_msgstr(m, "");
        po_message_add_filepos(m, "datafile", std::size_t(e.line));
        if (e.kind == ScriptEntry::Kind::Caption) po_message_set_extracted_comments(m, "choice");
        po_message_insert(it, m);
    }
    po_message_iterator_free(it);
    PoErrors errors;
    po_file_write(file, out.empty() ? "-" : out.c_str(), errors.handler());
    po_file_free(file);
    for (const PoProblem& p : errors.problems())
        err << "teien: " << (p.file.empty() ? "" : p.file + ": ") << p.message << '\n';
    if (out == "-" || out.empty()) std::fflush(stdout);
    return errors.failed() ? 1 : 0;
}

} // namespace teien::translation
