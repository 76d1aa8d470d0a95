// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Weston.h"

#include "support/Files.h"
#include "support/Wait.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves this declaration to the program. start() copies the variables from it for the
// child.
extern char** environ;

namespace fs = std::filesystem;

namespace teien::test {

namespace {

// Whether a client can connect to the socket now (it exists before it listens).
bool takesConnections(const fs::path& socket) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Counts as not ready, so the polling in start() simply tries again.
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address is zeroed and the copy stops one byte short, so the path ends in a null byte.
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// Waits for the child up to the deadline; true when it has ended.
bool reaped(pid_t pid, std::chrono::milliseconds deadline) {
    return waitFor(
        [pid] {
            // ECHILD means there is no such child left to wait for, which counts as ended;
            // otherwise the poll would run to its deadline.
            const pid_t r = ::waitpid(pid, nullptr, WNOHANG);
            return r == pid || (r < 0 && errno == ECHILD);
        },
        deadline);
}

} // namespace

Weston::Weston() {
    std::string pattern = (fs::temp_directory_path() / "teien-weston-XXXXXX").string();
    // mkdtemp fills in the X's in place. On failure dir_ stays empty, which start() and the
    // destructor both check.
    if (::mkdtemp(pattern.data())) dir_ = pattern;
    runtime_ = dir_ / "run";
    log_ = dir_ / "weston.log";
}

Weston::~Weston() {
    // The process goes first: its socket and log are in the folder removed next.
    stop();
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
}

// Takes the first PATH entry holding an executable weston. Empty entries, which a shell reads as
// the current folder, are skipped.
fs::path Weston::program() {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((fs::path(dir) / "weston").c_str(), X_OK) == 0)
            return fs::path(dir) / "weston";
    return {};
}

bool Weston::start() {
    const fs::path weston = program();
    if (weston.empty()) {
        failure_ = "weston is not installed";
        return false;
    }
    std::error_code ec;
    // create_directory is also false when the folder exists, so once a start has made it, another
    // start on the same object ends here.
    if (dir_.empty() || !fs::create_directory(runtime_, ec)) {
        failure_ = "cannot make a runtime folder for weston";
        return false;
    }
    fs::permissions(runtime_, fs::perms::owner_all, ec); // Wayland insists on 0700

    // Everything the child needs is made before fork: after it, only exec.
    std::vector<std::string> args = {weston.string(),       "--backend=headless-backend.so",
                                     "--socket=" + socket_, "--use-pixman",
                                     "--no-config",         "--width=1280",
                                     "--height=800"};
    std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + runtime_.string()};
    // rfind(prefix, 0) is 0 on a match and npos otherwise, so a variable is copied only when none
    // of the three prefixes matches.
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        // Its own display only: not the one the tests were started under.
        if (v.rfind("XDG_RUNTIME_DIR=", 0) && v.rfind("WAYLAND_", 0) && v.rfind("DISPLAY=", 0))
            env.push_back(v);
    }
    // These point into the strings of args and env, so neither vector may change from here until
    // execve. Both lists end in a null pointer, as execve requires.
    std::vector<char*> argv, envp;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    // dup2 clears the close-on-exec flag on its copies, so weston gets these files as its standard
    // streams and the original descriptors close.
    const int log = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // Taken before fork, so the child can tell whether its parent is still the same process.
    const pid_t parent = ::getpid();

    pid_ = ::fork();
    if (pid_ == 0) {
        // A test process that dies takes its compositor with it.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no signal will come. The child then has
        // another parent and leaves by itself.
        if (::getppid() != parent) ::_exit(127);
        ::dup2(null, 0);
        ::dup2(log, 1);
        ::dup2(log, 2);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(log);
    ::close(null);
    if (pid_ < 0) {
        failure_ = std::string("cannot start weston: ") + std::strerror(errno);
        return false;
    }

    bool ended = false;
    // The wait also stops early when weston exits, so up alone does not mean that it is running.
    const bool up = waitFor([&] {
        ended = ::waitpid(pid_, nullptr, WNOHANG) == pid_;
        return ended || takesConnections(runtime_ / socket_);
    });
    if (up && !ended) return true;
    // waitpid has already collected the process and its number may be used again, so stop() must
    // not signal it.
    if (ended) pid_ = -1;
    failure_ = std::string(ended ? "weston ended" : "weston's socket did not come up") +
               " before taking clients:\n" + readFile(log_);
    stop();
    return false;
}

// Asks with SIGTERM, then forces after 5 seconds; both ways collect the child, so no zombie
// remains. Calling it again, or without a running child, does nothing.
void Weston::stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    if (!reaped(pid_, std::chrono::seconds(5))) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
}

std::string Weston::environment() const {
    // The temporary folder may contain blanks, so its path is quoted for the shell.
    return "WAYLAND_DISPLAY=" + socket_ + " XDG_RUNTIME_DIR=" + shellQuoted(runtime_);
}

} // namespace teien::test
