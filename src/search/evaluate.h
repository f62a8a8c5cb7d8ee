// The static evaluation, in hundredths of a pawn from the side to move's view.
#pragma once
#include <cstdint>

int16_t evaluate(int16_t alpha, int16_t beta, int16_t to_move);
// The same evaluation with every pawn's term computed on its own rather than summed from the
// pawn-structure cache: what the cache is checked against.
int16_t evaluate_without_cache(int16_t alpha, int16_t beta, int16_t to_move);
// Fills the evaluation's pawn and rook tables from the piece sets; the pawn values below read
// them, so it runs first.
void count_pawns_and_rooks();
int16_t white_pawn_value(int16_t square, int16_t row, int16_t file, int16_t development);
int16_t black_pawn_value(int16_t square, int16_t row, int16_t file, int16_t development);
