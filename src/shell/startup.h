// Start-up and shutdown of the game.
#pragma once

// Runs the game from "Loading..." to the command loop; never returns.
[[noreturn]] void start_game();
[[noreturn]] void quit_program();
// The game's ways out: Ctrl-Break runs quit_program, a full move list stops the game with its
// message and a key. Installed by start_game; the tests install them for the game's routines.
void install_game_handlers();
