// The printed form of a move in the message area (pE2-E4 ).
#pragma once
#include <cstdint>

constexpr int16_t MOVES_PER_LINE = 11; // moves printed on one message line

void print_move(int16_t index);
