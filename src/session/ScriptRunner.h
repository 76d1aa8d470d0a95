// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Scripted runs: the game headless on a virtual clock, driven by a script of clicks, menu
// commands and waits, with every platform call written to a trace.
#include "platform/Escape.h"
#include "session/Session.h"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace teien {

struct ScriptStep {
    int line = 0;
    std::string verb;
    // A quoted word arrives without its quotes but otherwise as written, in the escaped form
    // of dump lines, so it compares with escapeValue() of the actual value.
    std::vector<std::string> args;
};

// Parses a script; throws std::runtime_error("LINE: message") on a malformed step.
std::vector<ScriptStep> parseScript(const std::string& text);

class ScriptRunner : public Host {
  public:
    struct Options {
        SessionOptions session;
        std::filesystem::path scriptDir; // relative screenshots land here
        std::ostream* trace = nullptr;   // null: no trace
        std::ostream* errors = nullptr;  // expect failures and script errors
        // Called after every step (a visible window repaints here).
        std::function<void(Form&)> afterStep;
    };
    explicit ScriptRunner(Options options);

    // A step's verb: what its words must be (checked when the script is read) and what it does.
    struct Verb {
        const char* name;
        // Why the step's words do not fit the verb, or empty.
        std::string (*check)(const ScriptStep& s);
        // -1 to go on, else the exit status.
        int (*run)(ScriptRunner& r, const ScriptStep& s);
    };
    // Every verb, in the order of the README's table.
    static const std::vector<Verb>& verbs();

    // 0: the script ran to its end or the program ended itself; 1: an expect failed;
    // 2: a script error.
    int run(const std::vector<ScriptStep>& steps);
    void advance(std::int64_t ms);
    Form& window() { return session_->form; }
    comforts::Comforts& reader() { return *session_->reader; }

    void messageBox(const std::string&, const std::string&) override {}
    void beep() override {}
    std::int64_t now() const override;
    void trace(const std::string& line) override;
    void warn(const std::string& message) override;

  private:
    int pointer(const ScriptStep& s);
    int dump();
    int expect(const ScriptStep& s);
    int screenshot(const std::string& name, const ScriptStep& s);
    int scriptError(const ScriptStep& s, const std::string& message);
    void dumpReader();
    void advanceMedia(std::int64_t to);
    Options options_;
    std::int64_t now_ = 0;
    std::int64_t mediaBase_ = 0;
    bool advancingMedia_ = false;
    std::unique_ptr<comforts::LinesFeed> feed_; // outlives the session that sends to it
    std::optional<Session> session_;
};

// The value of a control's or menu item's property as `expect` and `dump` see it, or nullopt
// when the property is unknown.
std::optional<std::string> propertyOf(const Control& c, const std::string& property);
std::optional<std::string> propertyOf(const MenuItem& m, const std::string& property);

} // namespace teien
