// Whether a square is attacked by a side, on the current board.
#pragma once
#include <cstdint>

int16_t is_attacked(int16_t square, int16_t by_side);

// Whether the side to move attacks the other side's king: right after a move, that the mover
// left its own king attacked (the move was illegal); in a set-up position, that the side not to
// move stands in check.
bool king_capturable();
