#include "translation/PoExport.h"

#include "library/RecordFolder.h"
#include "platform/GameFolder.h"
#include "translation/ScriptText.h"

#include <cstdio>
#include <cstdlib>
#include <gettext-po.h>
#include <system_error>

namespace teien::translation {

namespace {

std::ostream* errors = nullptr;
bool failed = false;

void xerror(int severity, po_message_t, const char* file, size_t, size_t, int, const char* text) {
    failed = true;
    if (errors) *errors << "teien: " << (file ? std::string(file) + ": " : "") << text << '\n';
    // The library may not go on after a fatal error: nothing is half written but its file.
    if (severity == PO_SEVERITY_FATAL_ERROR) std::exit(1);
}

void xerror2(int severity, po_message_t, const char* file, size_t, size_t, int, const char* text,
             po_message_t, const char*, size_t, size_t, int, const char* text2) {
    xerror(severity, nullptr, file, 0, 0, 0, (std::string(text) + " " + text2).c_str());
}

const po_xerror_handler kHandler = {xerror, xerror2};

} // namespace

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
    errors = &err;
    failed = false;
    po_file_write(file, out.empty() ? "-" : out.c_str(), &kHandler);
    po_file_free(file);
    errors = nullptr;
    if (out == "-" || out.empty()) std::fflush(stdout);
    return failed ? 1 : 0;
}

} // namespace teien::translation
