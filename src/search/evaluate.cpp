// STUB
#include "search/evaluate.h"
int16_t evaluate(int16_t, int16_t, int16_t) { return 0; }
void count_pawns_and_rooks() {}
int16_t white_pawn_value(int16_t, int16_t, int16_t, int16_t) { return 0; }
int16_t black_pawn_value(int16_t, int16_t, int16_t, int16_t) { return 0; }
