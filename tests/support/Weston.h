// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Wayland compositor of the test's own: weston's headless back end in a private runtime
// folder, ready for clients when start() returns, ended with the object (or with the test
// process, should that die first).
#include <filesystem>
#include <string>
#include <sys/types.h>

namespace teien::test {

class Weston {
  public:
    Weston();
    ~Weston();
    Weston(const Weston&) = delete;
    Weston& operator=(const Weston&) = delete;

    // weston on the PATH; empty when there is none.
    static std::filesystem::path program();
    // Starts it and waits, up to the deadline, until its socket takes connections. False, with
    // why in failure() (its log included), when it did not come up.
    bool start();
    const std::string& failure() const { return failure_; }
    // What a client needs: WAYLAND_DISPLAY and XDG_RUNTIME_DIR, as `env` arguments.
    std::string environment() const;
    const std::filesystem::path& folder() const { return dir_; }

  private:
    void stop();
    std::filesystem::path dir_, runtime_, log_;
    std::string socket_ = "wayland-teien", failure_;
    pid_t pid_ = -1;
};

} // namespace teien::test
