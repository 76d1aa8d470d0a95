// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The PO module: gettext's own library behind the player's small interface.
#include "translation/po/PoErrors.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>

using teien::translation::PoContents;
using teien::translation::PoErrors;
using teien::translation::PoMessage;
using teien::translation::PoProblem;

namespace {

// Reads a PO file into a PoContents and writes one from a list of messages, through libgettextpo.
// Both entry points have C linkage and default visibility, so a loader can find them by plain
// name. While the library reads, checks or writes, a PoErrors on the stack collects what it
// reports, and reading and writing are judged by that afterwards. References to "datafile" carry a
// message's line number out in writing and back in reading.
std::string text(const char* s) {
    return s ? s : "";
}

// The lines of the header that set field: gettext's own lookup gives only the first.
int timesIn(std::string_view header, const std::string& field) {
    int n = 0;
    for (std::size_t at = 0; at < header.size();) {
        // A last line without a newline still counts: find gives npos, end is capped at the size,
        // and at becomes size + 1, which ends the loop.
        const std::size_t end = std::min(header.find('\n', at), header.size());
        const std::string_view line = header.substr(at, end - at);
        // The colon must follow at once, so "Language" does not count a "Language-Team:" line. The
        // size test comes first to keep the index in range.
        if (line.size() > field.size() && line.starts_with(field) && line[field.size()] == ':') ++n;
        at = end + 1;
    }
    return n;
}

} // namespace

extern "C" __attribute__((visibility("default"))) bool
teien_read_po(const char* name, const std::vector<std::string>& fieldNames, bool check,
              PoContents& out) {
    PoErrors errors;
    const std::unique_ptr<std::remove_pointer_t<po_file_t>, void (*)(po_file_t)> file(
        po_file_read(name, errors.handler()), po_file_free);
    out.problems = errors.problems();
    if (!file || errors.failed()) {
        // A false return thus carries at least one problem, even when the library gave no reason.
        if (out.problems.empty()) out.problems.push_back({name, 0, "cannot be read", true});
        return false;
    }
    const char* header = po_file_domain_header(file.get(), nullptr);
    for (const std::string& field : fieldNames) {
        char* value = header ? po_header_field(header, field.c_str()) : nullptr;
        // Pushed for a missing field too, as an empty string with count 0, so both lists stay in
        // step with fieldNames.
        out.fields.push_back(text(value));
        out.fieldCounts.push_back(header ? timesIn(header, field) : 0);
        std::free(value);
    }
    po_message_iterator_t it = po_message_iterator(file.get(), nullptr);
    while (po_message_t m = po_next_message(it)) {
        const char* id = po_message_msgid(m);
        // The entry with the empty id is the header, already read above; obsolete entries are
        // dropped with it.
        if (po_message_is_obsolete(m) || !id || !*id) continue;
        PoMessage& message = out.messages.emplace_back();
        message.context = text(po_message_msgctxt(m));
        message.id = id;
        message.text = text(po_message_msgstr(m));
        message.fuzzy = po_message_is_fuzzy(m) != 0;
        for (int i = 0; po_filepos_t pos = po_message_filepos(m, i); ++i)
            if (std::string_view(po_filepos_file(pos)) == "datafile") {
                message.line = int(po_filepos_start_line(pos));
                break;
            }
    }
    po_message_iterator_free(it);
    if (check) {
        // This collector takes over from errors until the block ends, so findings of the check
        // land in out.checks and do not turn the result false.
        PoErrors checks;
        po_file_check_all(file.get(), checks.handler());
        out.checks = checks.problems();
    }
    return true;
}

extern "C" __attribute__((visibility("default"))) bool
teien_write_po(const char* name, const std::string& header, const std::vector<PoMessage>& messages,
               std::vector<PoProblem>& problems) {
    po_file_t file = po_file_create();
    po_message_iterator_t it = po_message_iterator(file, nullptr);
    po_message_t head = po_message_create();
    po_message_set_msgid(head, "");
    po_message_set_msgstr(head, header.c_str());
    po_message_set_fuzzy(head, 1);
    po_message_insert(it, head);
    for (const PoMessage& e : messages) {
        po_message_t m = po_message_create();
        // gettext tells an empty msgctxt from none at all, so an empty context must stay unset.
        if (!e.context.empty()) po_message_set_msgctxt(m, e.context.c_str());
        po_message_set_msgid(m, e.id.c_str());
        po_message_set_msgstr(m, e.text.c_str());
        if (e.line > 0) po_message_add_filepos(m, "datafile", std::size_t(e.line));
        if (!e.comment.empty()) po_message_set_extracted_comments(m, e.comment.c_str());
        if (e.fuzzy) po_message_set_fuzzy(m, 1);
        po_message_insert(it, m);
    }
    po_message_iterator_free(it);
    PoErrors errors;
    po_file_write(file, name, errors.handler());
    po_file_free(file);
    problems.insert(problems.end(), errors.problems().begin(), errors.problems().end());
    return !errors.failed();
}
