// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What gettext's PO library reports while it reads, writes or checks a file. Its handler takes
// no context of its own, so one collector is active at a time.
#include "translation/PoFile.h"

#include <gettext-po.h>
#include <string>
#include <vector>

namespace teien::translation {

class PoErrors {
  public:
    PoErrors();
    ~PoErrors();
    PoErrors(const PoErrors&) = delete;
    PoErrors& operator=(const PoErrors&) = delete;

    // The handler to give the library while this collector lives.
    const po_xerror_handler* handler() const;
    const std::vector<PoProblem>& problems() const { return problems_; }
    // Whether anything worse than a warning was reported.
    bool failed() const;

  private:
    static void xerror(int severity, po_message_t, const char* file, size_t line, size_t, int,
                       const char* text);
    static void xerror2(int severity, po_message_t, const char* file, size_t line, size_t, int,
                        const char* text, po_message_t, const char*, size_t, size_t, int,
                        const char* text2);
    std::vector<PoProblem> problems_;
    PoErrors* outer_ = nullptr;
};

} // namespace teien::translation
