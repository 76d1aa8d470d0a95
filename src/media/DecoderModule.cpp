// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/Decoder.h"

#include "platform/Module.h"

#include <mutex>

namespace teien::media {

// Looks up the opener the video module exports and hands the decoder it returns to the caller, who
// owns it. A failed lookup gives null on each call but warns on the first alone; a null from the
// opener is passed on unchanged.
std::unique_ptr<Decoder> openDecoder(const std::filesystem::path& file, bool sound,
                                     const std::function<void(const std::string&)>& warn) {
    std::string failure;
    const auto open = reinterpret_cast<TeienOpenDecoder>(
        moduleSymbol(TEIEN_VIDEO_MODULE, "teien_open_decoder", failure));
    if (!open) {
        static std::once_flag said;
        std::call_once(said, [&] {
            if (warn)
                warn("the video module could not be loaded (" + failure +
                     "): videos are not shown");
        });
        return nullptr;
    }
    return std::unique_ptr<Decoder>(open(file.c_str(), sound ? 1 : 0));
}

} // namespace teien::media
