// Start-up and shutdown of the game.
#pragma once

// Runs the game from "Loading..." to the command loop; never returns.
[[noreturn]] void start_game();
[[noreturn]] void quit_program();
