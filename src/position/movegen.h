// Pseudo-legal move generation into the shared move list, with move-ordering scores.
#pragma once
#include <cstdint>

// depth > 0: all moves; depth <= 0: captures, en passant, promotions and castling only.
void generate_moves(int16_t depth);

// What happens when a generation fills the move list: the run cannot go on with a truncated
// list, so the handler ends it (it must not return). By default the overflow is reported on
// standard error and the program exits with a failing status; the game installs its own stop.
// A null handler restores the default.
using OverflowHandler = void (*)();
void set_overflow_handler(OverflowHandler handler);

// The record of the current ply's list that goes from `from` to `to` and promotes to the kind
// `promotion` (0 for a move that promotes nothing), or -1: how a move typed, read or written
// as text is found among the generated ones.
int16_t find_listed_move(int16_t from, int16_t to, int16_t promotion);
