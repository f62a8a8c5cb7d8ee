// Readable comparisons of two copies of the game state (`const GameState before = state;`): the
// first field in which they differ, named with its index and both values, so that a failing
// test says what changed rather than only that something did.
#pragma once

#include <string>

#include "position/state.h"

// The position as make and unmake must restore it: board, side, both king squares, the castling
// counters and flags, the piece sets, ply, and the material and en-passant entries of the
// current ply. Empty when all agree, else the first difference. Without compare_ply the same
// position reached at another ply (a pending move, or the same one committed) counts as equal:
// the entries of each state's own current ply are compared.
std::string position_difference(const GameState& before, const GameState& after,
                                bool compare_ply = true);

// Every field a command or a reader may change: the position, the per-ply tables and list
// starts, move_count, last_move and the settings. Entries of the per-ply tables above live_ply
// are dead (make writes the next ply's entry afresh) and are not compared, nor the list starts
// above live_ply + 1.
std::string state_difference(const GameState& before, const GameState& after,
                             int live_ply = MAX_PLY);
