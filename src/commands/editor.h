// The position editor (command PB).
#pragma once
#include <cstdint>

void edit_position();
void enter_pieces(int16_t colour);
