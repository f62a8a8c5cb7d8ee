// Breaking off the program in the middle of a long search: Ctrl-C on the headless platform, and
// in a window (SDL's offscreen driver) closing it, the quit event, Ctrl-Break and Ctrl-C typed
// in it and Ctrl-C in the terminal. Every one of them ends the program at once with the
// farewell and status 0, although the search at depth 10 would go on for minutes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "display/graphics.h"
#include "platform/platform_factories.h"
#include "shell/startup.h"
#include "support/png_reader.h"
#include "support/program_runner.h"
#include "support/scratch_files.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* FAREWELL = "\n\n ZUBRO od Kravla\n\n";
constexpr uint32_t RGB_WHITE = 0xFFFFFF, RGB_YELLOW = 0xFFFF55;
constexpr int SEARCH_SEEN_MS = 30000; // how long the search may take to show, on a busy machine
constexpr int PROMPT_EXIT_MS = 10000; // how long the program may take to end after the break
constexpr int SEARCH_LINE_Y = 280;    // the first iteration's line after TI 10 and SP
constexpr int LINE_STEP = 10;         // from one message line to the next
// The break comes once the search has written this many lines: it is well under way then.
constexpr int SEARCH_LINES_BEFORE_BREAK = 6;
// On the headless platform, once the search reports its third iteration.
constexpr const char* HEADLESS_BREAK_AFTER = "HLOUBKA=3";

int elapsed_ms(Clock::time_point since) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// The screen when the program ended shows no move played: the computer's move is reported in
// YELLOW, the search's lines in WHITE (and the area, once full, is cleared and written again).
void expect_search_under_way(const fs::path& png, const std::string& what) {
    Picture p;
    std::string why;
    ASSERT_TRUE(read_png(png.string(), p, why)) << what << ": " << why;
    bool white = false, yellow = false;
    for (int y = MESSAGE_AREA_TOP; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            white = white || p.at(x, y) == RGB_WHITE;
            yellow = yellow || p.at(x, y) == RGB_YELLOW;
        }
    EXPECT_TRUE(white) << what << ": no search lines";
    EXPECT_FALSE(yellow) << what << ": a move was played";
}

// --- the window, in a child process ----------------------------------------------------------

enum class WindowBreak { Close, Quit, CtrlBreakKey, CtrlCKey, TerminalCtrlC };

constexpr int NO_SEARCH_SEEN = 3; // the child's status when the search never showed up

void push(const SDL_Event& event) {
    SDL_Event copy = event;
    SDL_PushEvent(&copy);
}

void type_text(const char* text) {
    for (const char* c = text; *c != 0; ++c) {
        SDL_Event e{};
        if (*c == '\n') {
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_RETURN;
        } else {
            e.type = SDL_TEXTINPUT;
            e.text.text[0] = *c;
        }
        push(e);
    }
}

void press_with_ctrl(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = KMOD_LCTRL;
    push(e);
}

// Whether any pixel of the 8 pixel rows from y is lit.
bool line_drawn(int y) {
    static uint8_t screen[SCREEN_WIDTH * SCREEN_HEIGHT];
    copy_framebuffer(screen);
    for (int row = y; row < y + 8; ++row)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            if (screen[row * SCREEN_WIDTH + x] != BLACK) return true;
    return false;
}

bool wait_for_line(int y, int timeout_ms) {
    const Clock::time_point start = Clock::now();
    while (!line_drawn(y)) {
        if (elapsed_ms(start) > timeout_ms) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The user of the window: waits for the board (the screen and SDL are up), types TI 10 and SP,
// waits until the search has written a few lines, then breaks.
void window_user(WindowBreak how) {
    if (!wait_for_line(0, SEARCH_SEEN_MS)) _exit(NO_SEARCH_SEEN);
    type_text("TI\n10\nSP\n");
    const int later_line = SEARCH_LINE_Y + SEARCH_LINES_BEFORE_BREAK * LINE_STEP;
    if (!wait_for_line(later_line, SEARCH_SEEN_MS)) _exit(NO_SEARCH_SEEN);
    SDL_Event e{};
    switch (how) {
    case WindowBreak::Close:
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        push(e);
        break;
    case WindowBreak::Quit:
        e.type = SDL_QUIT;
        push(e);
        break;
    case WindowBreak::CtrlBreakKey:
        press_with_ctrl(SDLK_PAUSE);
        break;
    case WindowBreak::CtrlCKey:
        press_with_ctrl(SDLK_c);
        break;
    case WindowBreak::TerminalCtrlC:
        kill(getpid(), SIGINT);
        break;
    }
}

// The child: the program as main() starts it in a window, its text screen (standard output)
// and standard error into files (the text screen into `screen_to` when given), the screen saved
// when it ends. SIGINT is blocked before the user thread starts, so that only the program's
// break watch ever takes it.
[[noreturn]] void window_child(WindowBreak how, const fs::path& dir,
                               const char* screen_to = nullptr) {
    const int out = screen_to != nullptr
                        ? open(screen_to, O_WRONLY)
                        : open((dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open((dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("PATH", "/usr/bin:/bin", 1); // no intro program
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    pthread_sigmask(SIG_BLOCK, &interrupt, nullptr);
    std::thread(window_user, how).detach();
    run_in_window(start_game, (dir / "screen.png").string());
}

struct ChildEnd {
    int status = -1; // exit status, or -(signal) when a signal ended it
    bool timed_out = false;
};

ChildEnd wait_for(pid_t child, int timeout_ms) {
    const Clock::time_point start = Clock::now();
    ChildEnd end;
    int raw = 0;
    while (waitpid(child, &raw, WNOHANG) == 0) {
        if (elapsed_ms(start) > timeout_ms) {
            end.timed_out = true;
            kill(child, SIGKILL);
            waitpid(child, &raw, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    end.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
    return end;
}

} // namespace

TEST(Break, CtrlCOnTheHeadlessPlatformEndsALongSearchWithTheFarewell) {
    struct Case {
        const char* what;
        std::string keys;
    };
    const Case cases[] = {
        {"SP at depth 10", "TI\n10\nSP\n"},
        {"the reply to the user's move at depth 10", "TI\n10\ne2e4"},
    };
    for (const Case& c : cases) {
        const fs::path png = scratch_dir("headless") / "screen.png";
        ProgramOptions options{PLAIN_PATH};
        options.interrupt_on_output = HEADLESS_BREAK_AFTER; // standard input stays open
        options.timeout_ms = SEARCH_SEEN_MS + PROMPT_EXIT_MS;
        const ProgramResult r =
            run_program({"--headless", "--screenshot", png.string()}, c.keys, options);
        EXPECT_FALSE(r.timed_out) << c.what;
        EXPECT_EQ(r.status, 0) << c.what;
        EXPECT_EQ(r.err, std::string("Loading...") + FAREWELL) << c.what;
        EXPECT_NE(r.out.find("HLOUBKA=2"), std::string::npos) << c.what << ": search begun";
        EXPECT_EQ(r.out.find("Pocitac zahral"), std::string::npos) << c.what << ": not ended";
        expect_search_under_way(png, c.what);
    }
}

TEST(Break, ClosingTheWindowOrABreakInItEndsALongSearchWithTheFarewell) {
    struct Case {
        const char* what;
        WindowBreak how;
    };
    const Case cases[] = {
        {"the window closed", WindowBreak::Close},
        {"the quit event", WindowBreak::Quit},
        {"Ctrl-Break in the window", WindowBreak::CtrlBreakKey},
        {"Ctrl-C in the window", WindowBreak::CtrlCKey},
        {"Ctrl-C in the terminal", WindowBreak::TerminalCtrlC},
    };
    for (const Case& c : cases) {
        const fs::path dir = scratch_dir("window");
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) window_child(c.how, dir);
        const ChildEnd end = wait_for(child, 2 * SEARCH_SEEN_MS + PROMPT_EXIT_MS);
        EXPECT_FALSE(end.timed_out) << c.what;
        ASSERT_NE(end.status, NO_SEARCH_SEEN) << c.what << ": the search never showed";
        EXPECT_EQ(end.status, 0) << c.what << "\n" << file_text(dir / "err");
        EXPECT_EQ(file_text(dir / "out"), std::string("Loading...") + FAREWELL) << c.what;
        expect_search_under_way(dir / "screen.png", c.what);
    }
}

// A text screen that cannot be written (standard output a full device) is said once on standard
// error, and the program, broken off as ever, ends with status 1, as headless.
TEST(Break, AWindowWhoseTextScreenCannotBeWrittenSaysSoAndEndsWithStatusOne) {
    const fs::path dir = scratch_dir("window_full");
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) window_child(WindowBreak::Quit, dir, "/dev/full");
    const ChildEnd end = wait_for(child, 2 * SEARCH_SEEN_MS + PROMPT_EXIT_MS);
    EXPECT_FALSE(end.timed_out);
    ASSERT_NE(end.status, NO_SEARCH_SEEN) << "the search never showed";
    EXPECT_EQ(end.status, 1) << file_text(dir / "err");
    EXPECT_EQ(file_text(dir / "err"),
              "zubro: cannot write to standard output: No space left on device\n");
}
