// The window program without a display: the graphics error names the reason in the user's terms
// and nothing else is printed; on a terminal any key ends the wait, and the terminal gets its line
// mode back however the program ends.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "support/program_runner.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::vector<std::string> NO_DISPLAY{"PATH=/usr/bin:/bin", "DISPLAY", "WAYLAND_DISPLAY",
                                          "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"};
constexpr const char* PRESS_A_KEY = "Stiskni klavesu pro navrat...";

std::string graphics_error(const std::string& reason) {
    return "Loading...Graficka chyba: cannot open a window (" + reason +
           "); to play without one, start the program with --headless\n" + PRESS_A_KEY;
}

// The program on a pseudo-terminal: what it wrote there, how it ended, and the terminal's modes
// while it waited and after it ended.
struct TerminalRun {
    std::string screen;
    int status = -1;
    bool timed_out = false;
    bool waited_without_line_mode = false;
    bool line_mode_after = false;
};

bool in_line_mode(int terminal) {
    termios modes{};
    if (tcgetattr(terminal, &modes) != 0) return false;
    return (modes.c_lflag & ICANON) != 0 && (modes.c_lflag & ECHO) != 0;
}

// Reads what the program writes until text has appeared or the time is up.
bool read_until(int terminal, std::string& screen, const std::string& text, Clock::time_point end) {
    while (screen.find(text) == std::string::npos) {
        if (Clock::now() >= end) return false;
        pollfd out{terminal, POLLIN, 0};
        if (poll(&out, 1, 50) <= 0) continue;
        char chunk[512];
        const ssize_t n = read(terminal, chunk, sizeof chunk);
        if (n <= 0) return false;
        screen.append(chunk, static_cast<size_t>(n));
    }
    return true;
}

// Runs the program without a display on a terminal, waits for its request for a key and for the
// terminal to leave line mode, types keys, and waits for the end.
TerminalRun run_on_terminal(const std::string& keys) {
    TerminalRun run;
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        for (const char* name :
             {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"})
            unsetenv(name);
        setenv("PATH", "/usr/bin:/bin", 1);
        execl(ZUBRO_BINARY, ZUBRO_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child < 0) return run;
    const auto end = Clock::now() + std::chrono::seconds(20);
    if (read_until(terminal, run.screen, PRESS_A_KEY, end)) {
        while (in_line_mode(terminal) && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        run.waited_without_line_mode = !in_line_mode(terminal);
        if (write(terminal, keys.data(), keys.size()) < 0) run.screen += "(cannot type)";
    }
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (Clock::now() >= end) {
            run.timed_out = true;
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        read_until(terminal, run.screen, "\x01never\x01",
                   Clock::now() + std::chrono::milliseconds(20));
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.line_mode_after = in_line_mode(terminal);
    close(terminal);
    return run;
}

} // namespace

TEST(NoDisplay, TheReasonNamesTheDisplayAndNoLibraryAddsItsOwnWords) {
    struct Case {
        const char* what;
        std::vector<std::string> env;
        std::string reason;
    };
    auto with = [](const std::string& variable) {
        std::vector<std::string> env = NO_DISPLAY;
        env.push_back(variable);
        return env;
    };
    const Case cases[] = {
        {"nothing set", NO_DISPLAY, "no display: DISPLAY and WAYLAND_DISPLAY are not set"},
        {"an X display that is not there", with("DISPLAY=:9876"),
         "the display DISPLAY=:9876 does not answer"},
        {"a Wayland display that is not there", with("WAYLAND_DISPLAY=zubro-none"),
         "the display WAYLAND_DISPLAY=zubro-none does not answer"},
    };
    for (const Case& c : cases) {
        ProgramOptions options{c.env};
        options.timeout_ms = 20000;
        ProgramResult r = run_program({}, "\n", options);
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_EQ(r.out, graphics_error(c.reason)) << c.what;
        EXPECT_EQ(r.err, "") << c.what;
    }
}

TEST(NoDisplay, OnATerminalAnyKeyEndsTheWaitAndTheTerminalGetsItsLineModeBack) {
    struct Case {
        const char* what;
        std::string keys;
        int status;
    };
    const Case cases[] = {
        {"a letter, without Enter", "x", 1},
        {"an arrow key (three bytes)", "\x1b[A", 1},
        {"Enter", "\r", 1},
        {"Ctrl-C: the break ends the program", "\x03", 0},
    };
    for (const Case& c : cases) {
        const TerminalRun run = run_on_terminal(c.keys);
        EXPECT_FALSE(run.timed_out) << c.what << ": " << run.screen;
        EXPECT_EQ(run.status, c.status) << c.what << ": " << run.screen;
        EXPECT_NE(run.screen.find("Graficka chyba: "), std::string::npos) << c.what;
        EXPECT_TRUE(run.waited_without_line_mode) << c.what;
        EXPECT_TRUE(run.line_mode_after) << c.what;
    }
}
