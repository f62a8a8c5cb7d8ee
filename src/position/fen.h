// Reading a position in FEN, for the tools and tests (not a command of the game).
#pragma once
#include <string>

// Loads the position at ply 0, with castling rights mapped onto touch_count as the position
// editor does. On failure returns false with a message naming the field, and leaves the game
// state exactly as it was.
bool load_fen(const std::string& fen, std::string& error);
