// STUB
#include "position/makemove.h"
void make_move(int16_t) {}
void unmake_move(int16_t) {}
