// Reading and writing a position in FEN, for the tools, the tests and the game record (not a
// command of the game).
#pragma once
#include <string>

// The longest FEN written, with its end: 64 pieces and 7 slashes, then " w KQkq e3 0 1".
constexpr int FEN_SIZE = 88;

// Loads the position at ply 0, with castling rights mapped onto touch_count as the position
// editor does. On failure returns false with a message naming the field, and leaves the game
// state exactly as it was.
bool load_fen(const std::string& fen, std::string& error);

// The position on the board at the current ply as FEN into out (FEN_SIZE bytes): castling
// rights where the king and that rook have not moved from their home squares, the en-passant
// square where a double step has just passed one, and the counters 0 1, since the game keeps
// no move clock. Returns out.
char* write_fen(char* out);
