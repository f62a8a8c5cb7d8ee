// STUB
#include "position/perft.h"
uint64_t perft(int) { return 0; }
uint64_t perft_divide(int, std::FILE*) { return 0; }
