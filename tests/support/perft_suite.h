// The perft reference suite (tests/data/perft.epd): one position a line, "<FEN> ;D1 n ;D2 n ...".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PerftCase {
    int line; // 1-based line of the file
    std::string fen;
    int depth;
    uint64_t nodes; // leaves of the legal-move tree that deep
};

// Every (position, depth) pair of the suite, in file order.
std::vector<PerftCase> read_perft_suite();

// What perft_divide prints for the current position.
std::string perft_divide_text(int depth);

// Loads each case whose count lies in [min_nodes, max_nodes] and compares its perft count,
// printing the divide of a position that differs.
void check_perft_cases(uint64_t min_nodes, uint64_t max_nodes);
