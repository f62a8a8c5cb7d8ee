// STUB
#include "commands/notation.h"
char* square_name(int16_t, char* out) { out[0] = '-'; out[1] = '-'; out[2] = 0; return out; }
int16_t parse_square(const char*) { return 0; }
void print_move(int16_t) {}
