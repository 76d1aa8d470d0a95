// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/LibraryLogs.h"

#include <dlfcn.h>
#include <mutex>

namespace teien::media {
namespace {

extern "C" void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

} // namespace

void quietAlsa() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The same library SDL opens later, so the handler set here is the one it uses. Kept
        // loaded for the life of the program; without libasound there is nothing to quiet.
        void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (!alsa) return;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler")))
            set(&dropAlsaMessage);
    });
}

} // namespace teien::media
