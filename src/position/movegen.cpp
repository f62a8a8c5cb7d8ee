// STUB
#include "position/movegen.h"
void generate_moves(int16_t) {}
void add_quiet(int16_t, int16_t) {}
void add_capture(int16_t, int16_t) {}
void add_en_passant(int16_t, int16_t, int16_t) {}
void add_promotions(int16_t, int16_t) {}
