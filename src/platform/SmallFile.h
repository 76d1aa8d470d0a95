// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small files of the player's own folders (settings, records, markers) and of translation
// packs, read so that no shape of file can stall or swamp the program: a FIFO is never waited
// on, a device never read, and no more bytes are taken than such a file can hold.
#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>

namespace teien {

// Far more than any settings file or list of ours needs.
inline constexpr std::size_t kSmallFileBytes = 64 * 1024;

// Reads file, after links, when it is a regular file of at most maxBytes. Throws
// std::system_error naming the file otherwise: its code is no_such_file_or_directory when there
// is none, is_a_directory for a folder, NotRegularFile() for a FIFO, device or socket, and
// file_too_large past maxBytes.
std::string readSmallFile(const std::filesystem::path& file,
                          std::size_t maxBytes = kSmallFileBytes);

// The fault of a file that is neither a regular file nor a folder.
std::error_code NotRegularFile();

} // namespace teien
