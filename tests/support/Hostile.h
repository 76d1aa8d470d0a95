// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shapes a file can be given to stall or swamp the program that reads it, and a way to
// read one without the test itself hanging on it.
#include <filesystem>
#include <functional>
#include <string>

namespace teien::test {

enum class Shape {
    Fifo,    // a named pipe no one writes to: opening it to read waits for ever
    Folder,  // a folder by the file's name
    DevZero, // a symbolic link to /dev/zero: bytes without end
    Huge,    // a regular file of 8 MB, one line without a break
};
inline constexpr Shape kShapes[] = {Shape::Fifo, Shape::Folder, Shape::Huge, Shape::DevZero};

const char* shapeName(Shape shape);
// Makes file (its folder made too) that shape.
void makeShape(const std::filesystem::path& file, Shape shape);

// Runs read on a thread of its own; false when it has not returned within a few seconds. A FIFO
// at file is then opened to write once, so that a reader waiting on it goes on.
bool returnsInTime(const std::function<void()>& read, const std::filesystem::path& file);

} // namespace teien::test
