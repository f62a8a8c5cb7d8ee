// The built-in benchmark: the computer's search on fixed positions.
#pragma once
#include <cstdio>

// The report lists each position and the totals; with `totals_line` it ends with one more line,
// "N nodes N nps", the form in which engine testers' tools (OpenBench, for one) read them.
int run_bench(int depth, std::FILE* out, bool totals_line = false);
