// Reader of the perft reference suite.
#include "support/perft_suite.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "position/fen.h"
#include "position/perft.h"

// Each line is cut at its first semicolon into a FEN and its counts, and yields one case per
// count. A line ending in ";D1 20 ;D2 400" gives two cases with the same FEN and line number,
// depths 1 and 2.
std::vector<PerftCase> read_perft_suite() {
    std::vector<PerftCase> cases;
    std::ifstream in(std::string(ZUBRO_TEST_DATA) + "/perft.epd");
    if (!in) {
        ADD_FAILURE() << "cannot open perft.epd";
        return cases;
    }
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        const size_t first = text.find(';');
        // Lines without a semicolon, such as blank ones, carry no counts but still advance the
        // line number.
        if (first == std::string::npos) continue;
        std::string fen = text.substr(0, first);
        while (!fen.empty() && fen.back() == ' ') fen.pop_back();
        std::stringstream counts(text.substr(first));
        std::string field;
        while (std::getline(counts, field, ';')) {
            std::stringstream parts(field);
            std::string label;
            uint64_t nodes = 0;
            // The text starts at the semicolon, so the first field is empty and is dropped here,
            // as is a field lacking a number.
            if (!(parts >> label >> nodes) || label.size() < 2 || label[0] != 'D') continue;
            cases.push_back({line, fen, std::stoi(label.substr(1)), nodes});
        }
    }
    return cases;
}

std::string perft_divide_text(int depth) {
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    if (out == nullptr) return "";
    perft_divide(depth, out);
    // The stream must be closed before buffer and size are read, since open_memstream only brings
    // them up to date on a flush or close. The buffer then belongs to the caller and is freed
    // below.
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

void check_perft_cases(uint64_t min_nodes, uint64_t max_nodes) {
    int checked = 0;
    for (const PerftCase& c : read_perft_suite()) {
        if (c.nodes < min_nodes || c.nodes > max_nodes) continue;
        ++checked;
        std::string error;
        // The position is loaded afresh for each case, even when consecutive cases share a FEN.
        if (!load_fen(c.fen, error)) {
            ADD_FAILURE() << "line " << c.line << ": " << error;
            continue;
        }
        const uint64_t nodes = perft(c.depth);
        if (nodes == c.nodes) continue;
        ADD_FAILURE() << "line " << c.line << " depth " << c.depth << ": " << nodes
                      << " instead of " << c.nodes << "\n"
                      << c.fen << "\n"
                      << perft_divide_text(c.depth);
    }
    // Without this, bounds that match no case would let the test pass having compared nothing.
    EXPECT_GT(checked, 0) << "no case in the suite between " << min_nodes << " and " << max_nodes;
}
