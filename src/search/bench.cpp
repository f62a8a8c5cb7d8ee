// STUB
#include "search/bench.h"
int run_bench(int, std::FILE*) { return 0; }
