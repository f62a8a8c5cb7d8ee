// The built-in benchmark: the computer's search on fixed positions.
#pragma once
#include <cstdio>

int run_bench(int depth, std::FILE* out);
