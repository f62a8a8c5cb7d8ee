// Pseudo-legal move generation into the shared move list, with move-ordering scores.
#pragma once
#include <cstdint>

// depth > 0: all moves; depth <= 0: captures, en passant, promotions and castling only.
void generate_moves(int16_t depth);
void add_quiet(int16_t from, int16_t to);
void add_capture(int16_t from, int16_t to);
void add_en_passant(int16_t from, int16_t to, int16_t pawn_sq);
void add_promotions(int16_t from, int16_t to);
