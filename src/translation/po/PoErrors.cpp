// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "translation/po/PoErrors.h"

#include <algorithm>

namespace teien::translation {

namespace {
PoErrors* active = nullptr;
} // namespace

PoErrors::PoErrors() : outer_(active) {
    active = this;
}

PoErrors::~PoErrors() {
    active = outer_;
}

// The library documents that its fatal handler does not return; it does return safely from
// reading and checking, which report fatal errors only as a summary at the end. Exiting a
// player because a translation is broken would lose the player's game.
void PoErrors::xerror(int severity, po_message_t, const char* file, size_t line, size_t, int,
                      const char* text) {
    if (!active) return;
    const bool unknown = line == size_t(-1);
    active->problems_.push_back({file ? file : "", unknown ? 0 : int(line), text ? text : "",
                                 severity != PO_SEVERITY_WARNING});
}

void PoErrors::xerror2(int severity, po_message_t, const char* file, size_t line, size_t, int,
                       const char* text, po_message_t, const char*, size_t, size_t, int,
                       const char* text2) {
    xerror(severity, nullptr, file, line, 0, 0,
           (std::string(text ? text : "") + " " + (text2 ? text2 : "")).c_str());
}

const po_xerror_handler* PoErrors::handler() const {
    static const po_xerror_handler handler = {&PoErrors::xerror, &PoErrors::xerror2};
    return &handler;
}

bool PoErrors::failed() const {
    return std::any_of(problems_.begin(), problems_.end(),
                       [](const PoProblem& p) { return p.error; });
}

} // namespace teien::translation
