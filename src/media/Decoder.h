// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One open video file, decoded on demand. The FFmpeg implementation lives in a module of its
// own, loaded at the first video, so a game that shows none never maps the codec libraries.
#include <QImage>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace teien::media {

class Decoder {
  public:
    virtual ~Decoder() = default;
    // Whether sound was asked for, is present and can be decoded.
    virtual bool hasSound() const = 0;
    // Whether the whole file has been read.
    virtual bool demuxDone() const = 0;
    // Reads one packet: its sound lands in sound(), its pictures wait their turn.
    virtual void readPacket() = 0;
    // Whether a picture waits after the shown one, and its time from the first picture.
    virtual bool haveNext() const = 0;
    virtual std::int64_t nextUs() const = 0;
    // Makes the waiting picture the shown one and decodes the one after; false at the end.
    virtual bool advance() = 0;
    // When the last picture ends: its time and one frame more.
    virtual std::int64_t endUs() const = 0;
    // Decoded sound not yet taken: interleaved stereo floats at the mixer's rate.
    virtual std::vector<float>& sound() = 0;
    // The shown picture in 32-bit RGB; null when it cannot be converted.
    virtual QImage picture() = 0;
};

// Opens file through the video module; null when the file is no video we can show or the
// module cannot be loaded (said once through warn).
std::unique_ptr<Decoder> openDecoder(const std::filesystem::path& file, bool sound,
                                     const std::function<void(const std::string&)>& warn);

} // namespace teien::media

// What the module exports as "teien_open_decoder": a decoder for path, or null.
using TeienOpenDecoder = teien::media::Decoder* (*)(const char* path, int sound);
