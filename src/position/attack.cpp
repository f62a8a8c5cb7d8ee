// STUB
#include "position/attack.h"
int16_t is_attacked(int16_t, int16_t) { return 0; }
