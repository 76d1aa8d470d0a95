#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace {

struct Result {
    int status = -1;
    std::string output; // stdout and stderr
};

Result teien(const std::string& args) {
    Result r;
    // No display: the help, the version and a check must not need one.
    const std::string cmd = std::string("env -u DISPLAY -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY '") +
                            TEIEN_BINARY + "' " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p))
        r.output.append(buf.data(), n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

} // namespace

TEST(CommandLine, OptionsAnswerWithoutADisplay) {
    struct Case {
        std::string args;
        int status;
        std::string output; // a part of what is printed
    } cases[] = {
        {"--help", 0, "Usage: "},
        {"--help", 0, "  --check <DIR>  "},
        {"--help", 0, "  --scale <N|auto>  "},
        {"-h", 0, "  DIR  "},
        {"--version", 0, "teien " + std::to_string(TEIEN_VERSION_MAJOR) + "."},
        {"--check '" + std::string(TEIEN_DEMO_DIR) + "'", 0, "0 errors, 0 warnings\n"},
        {"--check /nonexistent/teien", 2, "teien: no game folder at /nonexistent/teien\n"},
        {"--game '" + std::string(TEIEN_DEMO_DIR) + "' --scale 5", 2,
         "teien: --scale takes 1 to 4 or auto, not 5\n"},
        {"--game '" + std::string(TEIEN_DEMO_DIR) + "' --scale x", 2, "not x\n"},
        {"--game /a /b", 2, "teien: one game folder at most\n"},
    };
    for (const Case& c : cases) {
        const Result r = teien(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.output), std::string::npos) << c.args << "\n" << r.output;
    }
}
