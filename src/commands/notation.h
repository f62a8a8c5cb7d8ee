// Square names (E2), their indices, and the printed form of a move (pE2-E4 ).
#pragma once
#include <cstdint>

char* square_name(int16_t square, char* out);
int16_t parse_square(const char* text);
void print_move(int16_t index);
