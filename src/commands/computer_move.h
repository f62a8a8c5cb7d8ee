// The computer's move in the game, with the search reports in the message area.
#pragma once
#include <cstdint>

// Searches the position, reports the search and plays the best move (or announces mate or
// stalemate); a key pressed during the search stops it and nothing is played.
void computer_move();
// After the computer's move: "MAT" or "HROZI MAT NA n TAH(U)" when the value shows a forced
// mate within reach, nothing otherwise.
void announce_mate(int16_t value);
