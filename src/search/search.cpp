// STUB
#include "search/search.h"
int16_t search(int16_t, int16_t, int16_t) { return 0; }
int16_t pick_next_move() { return -1; }
void update_pv(int16_t) {}
