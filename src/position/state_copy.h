// A copy of everything that generating, making and unmaking moves write, so that moves can be
// tried on the board itself and the position put back exactly as it was.
#pragma once
#include <cstdint>

#include "position/state.h"

// Everything that generating, making and unmaking moves writes. About 14 KB: keep one in
// static storage rather than on a small stack.
struct StateCopy {
    int16_t board[120];
    SquareSet piece_set[13];
    SquareSet colour_set[2];
    int16_t side;
    int16_t white_king_sq;
    int16_t black_king_sq;
    int16_t touch_count[120];
    int16_t has_castled[2];
    int16_t ply;
    int16_t material[MAX_PLY + 1];
    int16_t nonpawn_material[MAX_PLY + 1];
    int16_t ep_target[MAX_PLY + 1];
    int16_t last_to[MAX_PLY + 1];
    int16_t mobility[MAX_PLY + 1];
    int16_t first_move[MAX_PLY + 2];
    Move move_list[MOVE_LIST_SIZE];
    int16_t move_count;
    int16_t last_move;
};

void save_state(StateCopy& saved);
void restore_state(const StateCopy& saved);
