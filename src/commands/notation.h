// Square names (E2), their indices, and the printed form of a move (pE2-E4 ).
#pragma once
#include <cstdint>

char* square_name(int16_t square, char* out);
int16_t parse_square(const char* text);
void print_move(int16_t index);

// A move in lower-case coordinates, as the tools and chess GUIs write it: e2e4, or e7e8q with the
// promotion piece (q, n, b, r; 0 for none). out holds at least 6 bytes; returns out.
char* coordinate_move(int16_t from, int16_t to, int16_t promotion, char* out);
