// Legal-move perft over the game's own generator and make/unmake.
#pragma once
#include <cstdint>
#include <cstdio>

// Leaf count of the legal-move tree `depth` plies deep from the current position.
uint64_t perft(int depth);
// Prints the divide form ("e2e4: 20" per root move, an empty line, "Nodes searched: N").
uint64_t perft_divide(int depth, std::FILE* out);
