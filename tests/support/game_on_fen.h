// Running the command loop on a position given as FEN, for tests (it uses GoogleTest to report
// a refused FEN, so it stays out of the fuzzers' copy of the harness).
#pragma once

#include <string>

#include "support/game_harness.h"

// run_command_loop on the position of a FEN (loaded after the reset); a refused FEN fails the
// test and runs nothing.
GameRun run_command_loop_on(const std::string& fen, const std::string& keys);
