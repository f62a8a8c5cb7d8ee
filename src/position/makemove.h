// Playing a record of the move list on the board and taking it back.
#pragma once
#include <cstdint>

void make_move(int16_t index);
void unmake_move(int16_t index);
