// The printed form of a move in the message area (pE2-E4 ).
#pragma once
#include <cstdint>

void print_move(int16_t index);
