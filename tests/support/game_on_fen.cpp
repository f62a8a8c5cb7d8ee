/*
 * Loads the position inside the body given to run_game, because the reset that comes first would
 * overwrite one loaded earlier.
 */
#include "support/game_on_fen.h"

#include <gtest/gtest.h>

#include "position/fen.h"

GameRun run_command_loop_on(const std::string& fen, const std::string& keys) {
    return run_game(keys, [&fen] {
        std::string error;
        if (!load_fen(fen, error)) {
            ADD_FAILURE() << "FEN " << fen << ": " << error;
            // Returning normally leaves the run's status at -1.
            return;
        }
        command_loop_on_open_screen();
    });
}
