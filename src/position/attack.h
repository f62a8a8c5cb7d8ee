// Whether a square is attacked by a side, on the current board.
#pragma once
#include <cstdint>

int16_t is_attacked(int16_t square, int16_t by_side);
