// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's own modules (the video decoder, the synthesizer): shared libraries beside the
// program, where it is installed, or where this build made them, loaded at first use.
#include <memory>
#include <string>

namespace teien::media {

// A loaded module, unloaded (with the libraries only it brought) when its last holder lets go.
// Whatever it made must be gone by then.
class Module {
  public:
    virtual ~Module() = default;
    virtual void* symbol(const char* name) = 0;
};

// The module, shared with whoever still holds it; null with the loader's reasons in failure.
std::shared_ptr<Module> loadModule(const char* module, std::string& failure);

// The named export of a module that stays loaded for the life of the program; null with the
// loader's reasons in failure.
void* moduleSymbol(const char* module, const char* symbol, std::string& failure);

} // namespace teien::media
