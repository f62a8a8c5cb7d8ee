// Running the game in-process for a test: a clean game state, a ScriptPlatform with the keys the
// test types, and what the program wrote when it ended.
//
//   GameRun run = run_command_loop("e2e4MZ\n");
//   EXPECT_EQ(run.status, 0);                 // the keys ran out: Ctrl-Break, quit_program
//   auto lines = lines_of(run.transcript);    // "Zadej tah:e2e4", ...
//
// The graphics state (colour, fill, font, current position), the message area (message_y) and
// the game state are globals shared by every test in a process; each run_* function resets them
// first, so tests do not depend on their order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/platform_factories.h"

struct GameRun {
    std::string transcript;  // the message-area lines, each ended by '\n', then any open line
    std::string text_screen; // everything printed on the text screen
    int status = -1;         // the exit status; -1 when the body returned without ending
};

// Back to the state the program starts a game in: graphics defaults and a black screen, the
// message area empty with message_y at 200, new_game, two_player 0, the move list, killer and
// principal-variation tables and the search counters zeroed, quit_program as the break handler,
// no platform installed.
void reset_game();

// reset_game, then installs a ScriptPlatform with the keys (prepare, when given, may adjust it
// first, e.g. fail_open) and runs body until the program ends (ProgramExit) or body returns.
// The end of the keys acts as Ctrl-Break, so a body that waits for keys always ends. The
// platform is removed again before returning.
GameRun run_game(const std::string& keys, const std::function<void()>& body,
                 const std::function<void(ScriptPlatform&)>& prepare = {});

// The same on a platform of the test's own (a ScriptPlatform subclass that, say, records more
// or delivers keys without a character); the platform's strings are copied into the result.
GameRun run_game(ScriptPlatform& platform, const std::function<void()>& body);

// The whole program from "Loading..." (start_game): screen, banner, command loop.
GameRun run_start_game(const std::string& keys);

// The screen opened with title, board and position drawn (open_graphics, show_position), then
// the command loop from the top of the message area, without the banner; the transcript begins
// with the first prompt.
GameRun run_command_loop(const std::string& keys);

// The body of run_command_loop, for run_game with a platform of the test's own.
[[noreturn]] void command_loop_on_open_screen();

// The transcript split at its line feeds; an open last line is included, an empty one is not.
std::vector<std::string> lines_of(const std::string& transcript);
