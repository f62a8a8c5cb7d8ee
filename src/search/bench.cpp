// The built-in benchmark: the computer's root search, without the screen, on fixed positions,
// each from the same fresh state. The total node count is a signature of the search's
// behaviour: it changes only when the search decides differently somewhere.
#include "search/bench.h"

#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <string>

#include "position/fen.h"
#include "position/notation.h"
#include "position/state.h"
#include "search/root_search.h"
#include "search/search.h"

namespace {

// The positions, in one place: the opening; middlegames with castling, promotions and
// tactics in reach; a rook endgame with pawns on both sides, and a blocked pawn endgame.
constexpr const char* BENCH_POSITIONS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 0 9",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "8/5pk1/6p1/8/8/6P1/r4PK1/1R6 w - - 0 1",
    "8/k7/3p4/p2P1p2/P2P1P2/8/8/K7 w - - 0 1",
};

// Same start for every position: the learning tables and what earlier searches left per ply
// cleared, as at program start.
bool fresh_state(const char* fen, int depth) {
    forget_searches();
    new_game();
    std::string error;
    if (!load_fen(fen, error)) {
        std::fprintf(stderr, "bench: bad position %s: %s\n", fen, error.c_str());
        return false;
    }
    search_depth = static_cast<int16_t>(depth);
    return true;
}

} // namespace

int run_bench(int depth, std::FILE* out, bool totals_line) {
    using Clock = std::chrono::steady_clock;
    int64_t total_nodes = 0;
    int64_t total_ms = 0;
    int number = 0;
    for (const char* fen : BENCH_POSITIONS) {
        if (!fresh_state(fen, depth)) return 2;
        const auto start = Clock::now();
        const ThinkResult result = think(ThinkHooks{});
        const auto elapsed = Clock::now() - start;
        total_ms += std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
        total_nodes += node_count;

        char best[6] = "none";
        const Move& played = move_list[0];
        if (result.has_best) coordinate_move(played.from, played.to, played.promotion, best);
        std::fprintf(out, "Position %d: nodes %" PRId64 ", value %d, best %s\n", ++number,
                     node_count, result.value, best);
    }
    const int64_t ms = total_ms > 0 ? total_ms : 1;
    std::fprintf(out, "\nTotal time (ms) : %" PRId64 "\n", total_ms);
    std::fprintf(out, "Nodes searched  : %" PRId64 "\n", total_nodes);
    const int64_t speed = total_nodes * 1000 / ms;
    std::fprintf(out, "Nodes/second    : %" PRId64 "\n", speed);
    if (totals_line) std::fprintf(out, "%" PRId64 " nodes %" PRId64 " nps\n", total_nodes, speed);
    return 0;
}
