// The static evaluation: hand-computed values of small positions, the draws by insufficient
// material, the lazy exit, the king-capture result, the check flag and the mobility term; the
// pawn-structure cache against the pawn-by-pawn terms.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "position/fen.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/state.h"
#include "search/evaluate.h"
#include "search/evaluate_internals.h"
#include "support/perft_suite.h"
#include "support/position_setup.h"

namespace {

// Plays "e2e4 e7e5 ..." from the starting position as the game does: each move committed
// before the next, so the position ends at ply 0.
void play_from_start(const std::string& moves) {
    new_game();
    std::istringstream in(moves);
    std::string move;
    while (in >> move) {
        commit_last_move();
        play_move(move);
    }
    commit_last_move();
}

int16_t full_window() { return evaluate(-32000, 32000, side); }

} // namespace

TEST(Evaluate, GameOpeningsFromTheStartingPosition) {
    struct Case {
        const char* moves;
        int16_t value;
    } cases[] = {
        {"", 0},
        {"e2e4", -4},           // the e-pawn gains its table value, the king loses its shelter
        {"e2e4 e7e5", 0},       // symmetric again
        {"e2e4 e7e5 g1f3", -8}, // knight on f3 worth 16 / 2
        {"e2e4 e7e5 e1e2", 75}, // castling lost 35, centre 16 more, shelter 24 less
        {"e2e4 e7e5 d1h5", 15}, // early queen sortie
        {"e2e4 e7e5 f1d3", 20}, // bishop blocking the d-pawn on its home square
    };
    for (const Case& c : cases) {
        play_from_start(c.moves);
        EXPECT_EQ(full_window(), c.value) << c.moves;
    }
}

TEST(Evaluate, HandComputedEndgames) {
    struct Case {
        const char* fen;
        int16_t value;
    } cases[] = {
        // Passed pawn 24 - 12 + 96 + 48 (no pieces at all), material 100, kings cancel.
        {"4k3/8/8/4P3/8/8/8/4K3 w - -", 256},
        {"4k3/8/8/4P3/8/8/8/4K3 b - -", -256},
        // Kings 24 and 16 from the centre table; the opposition costs the side to move 30.
        {"8/p3k3/8/4K3/8/8/P7/8 w - -", -22},
        {"8/p3k3/8/4K3/8/8/P7/8 b - -", -38},
        // Doubled isolated passed pawns: e4 101, e3 73.
        {"4k3/8/8/8/4P3/4P3/8/4K3 w - -", 374},
        // Rook on the open a-file 13; on the seventh with the king behind it 10.
        {"4k3/R7/8/8/8/8/8/4K3 w - -", 523},
        // Two of them: 26 on the files, 10 + 25 on the seventh.
        {"4k3/RR6/8/8/8/8/8/4K3 w - -", 1061},
        {"4k3/8/8/8/8/8/rr6/4K3 b - -", 1061},
        // Not drawn: two bishops (pair 15) and a rook.
        {"4k3/8/8/8/8/8/8/2B1KB2 w - -", 715},
        {"4k3/8/8/8/8/8/8/R3K3 w - -", 513},
    };
    for (const Case& c : cases) {
        load_position(c.fen);
        EXPECT_EQ(full_window(), c.value) << c.fen;
    }
}

TEST(Evaluate, InsufficientMaterialIsADraw) {
    const char* fens[] = {
        "4k3/8/8/8/8/8/8/4K3 w - -",    // bare kings
        "4k3/8/8/8/8/8/8/2B1K3 w - -",  // bishop
        "4k3/8/8/8/8/8/8/1N2K3 b - -",  // knight
        "4k3/8/8/8/8/8/8/1N2KN2 w - -", // two knights (650)
        "4kn2/8/8/8/8/8/8/2B1K3 w - -", // bishop against knight
        "4kb2/8/8/8/8/8/8/2B1K3 b - -", // bishop against bishop
    };
    for (const char* fen : fens) {
        load_position(fen);
        EXPECT_EQ(full_window(), 0) << fen;
        // Not even a window far away gets past the rule: without enough material there is no
        // lazy exit either.
        EXPECT_EQ(evaluate(5000, 5001, side), 0) << fen;
    }
}

TEST(Evaluate, LazyExitOnlyWhenMaterialIsFarOutsideTheWindow) {
    // Queen against rook: M = 400, N = 1400.
    load_position("r3k3/8/8/8/8/8/8/3QK3 w - -");
    const int16_t full = full_window();
    ASSERT_NE(full, 400);
    const int16_t positional = static_cast<int16_t>(full - 400);
    struct Case {
        int16_t alpha, beta, value;
    } cases[] = {
        {0, 1, 400},      // 400 > 1 + 350
        {0, 50, full},    // 400 > 400 does not hold
        {751, 800, 400},  // 400 < 751 - 350
        {750, 800, full}, // 400 < 400 does not hold
    };
    for (const Case& c : cases)
        EXPECT_EQ(evaluate(c.alpha, c.beta, side), c.value) << c.alpha << "," << c.beta;

    // At M = 351 the full evaluation runs with the window (0, 1).
    material[0] = 351;
    EXPECT_EQ(evaluate(0, 1, side), 351 + positional);

    // At N = 700 never: two bishops against a bare king, far outside the window.
    load_position("4k3/8/8/8/8/8/8/2B1KB2 w - -");
    EXPECT_EQ(evaluate(0, 1, side), 715);
}

TEST(Evaluate, KingCaptureReturnsAtOnceAndLeavesTheCheckFlag) {
    struct Case {
        const char* fen;
    } cases[] = {{"4k3/8/8/8/8/8/8/4R1K1 w - -"}, {"4r1k1/8/8/8/8/8/8/4K3 b - -"}};
    for (const Case& c : cases) {
        load_position(c.fen);
        in_check = 7;
        EXPECT_EQ(evaluate(0, 1, side), 32000) << c.fen;
        ply = 3;
        EXPECT_EQ(evaluate(-32000, 32000, side), 31997) << c.fen;
        EXPECT_EQ(in_check, 7) << c.fen;
        ply = 0;
    }
}

TEST(Evaluate, SetsTheCheckFlagOfTheSideToMove) {
    struct Case {
        const char* fen;
        int16_t check;
    } cases[] = {
        {"4r1k1/8/8/8/8/8/8/4K3 w - -", 1},
        {"3r2k1/8/8/8/8/8/8/4K3 w - -", 0},
        {"4k3/8/8/8/8/8/8/4R1K1 b - -", 1},
        {"4k3/8/8/8/8/8/8/3R2K1 b - -", 0},
    };
    for (const Case& c : cases) {
        load_position(c.fen);
        in_check = 7;
        full_window();
        EXPECT_EQ(in_check, c.check) << c.fen;
    }
}

TEST(Evaluate, MobilityGainedByTheLastMoveCountsBelowTheRootOnly) {
    load_position("4k3/8/8/4P3/8/8/8/4K3 w - -");
    const int16_t at_root = full_window();
    mobility[0] = 160;
    EXPECT_EQ(full_window(), at_root) << "no mobility term at ply 0";

    struct Case {
        int16_t parent, node, change;
    } cases[] = {
        {0, 40, -2}, // 40 / 16 truncates to 2
        {40, 0, 2},  // -40 / 16 truncates to -2
        {0, 15, 0},
        {0, 16, -1},
    };
    ply = 1;
    material[1] = material[0];
    nonpawn_material[1] = nonpawn_material[0];
    for (const Case& c : cases) {
        mobility[0] = c.parent;
        mobility[1] = c.node;
        EXPECT_EQ(full_window(), at_root + c.change) << c.parent << " -> " << c.node;
    }
    ply = 0;
    mobility[0] = mobility[1] = 0;
}

TEST(PawnValue, BlockersRooksAndBackwardPawns) {
    struct Case {
        const char* fen;
        const char* pawn;
        int16_t value;
    } cases[] = {
        // A passed pawn blocked by a black piece no own pawn covers loses 4 x a (a = 6).
        {"4k3/8/4n3/4P3/8/8/8/4K3 w - -", "e5", 84},
        {"4k3/8/4N3/4P3/8/8/8/4K3 w - -", "e5", 108},
        // In the endgame an own rook on the passed pawn's file adds 2 x a, an enemy one takes
        // as much away.
        {"4k3/8/8/4P3/8/8/8/3KR3 w - -", "e5", 120},
        {"4r1k1/8/8/4P3/8/8/8/4K3 w - -", "e5", 96},
        // The test asks for a black piece on the front square for Black's pawns too: its own
        // knight costs it, a white one does not.
        {"4k3/8/8/8/4p3/4n3/8/4K3 b - -", "e4", 84},
        {"4k3/8/8/8/4p3/4N3/8/4K3 b - -", "e4", 108},
        // Backward: the front square held by more enemy pawns than own; a rook behind it
        // on the file costs 8 more.
        {"4k3/8/8/3p4/8/4P3/8/4K3 w - -", "e3", -6},
        {"4k3/4r3/8/3p4/8/4P3/8/4K3 w - -", "e3", -14},
    };
    for (const Case& c : cases) {
        load_position(c.fen);
        count_pawns_and_rooks();
        const int16_t sq = ::sq(c.pawn);
        const int16_t value = board[sq] > 0 ? white_pawn_value(sq, row_of(sq), file_of(sq), 4)
                                            : black_pawn_value(sq, row_of(sq), file_of(sq), 4);
        EXPECT_EQ(value, c.value) << c.fen;
    }
}

TEST(Evaluate, GamePhaseBoundaries) {
    // King and pawn against king with the phase measure set by hand: at exactly 2700 the pawn
    // keeps its endgame base but gets the middlegame passed bonus, and the kings their
    // middlegame terms (which cancel here).
    struct Case {
        int16_t nonpawn, pawn, value;
    } cases[] = {
        {2699, 108, 208}, // 24 - 12 + 96; kings 12 - 12
        {2700, 60, 160},  // 24 - 12 + 48; kings -83 + 83
        {2701, 62, 162},  // table 26 - 12 + 48
    };
    for (const Case& c : cases) {
        load_position("4k3/8/8/4P3/8/8/8/4K3 w - -");
        nonpawn_material[0] = c.nonpawn;
        count_pawns_and_rooks();
        EXPECT_EQ(white_pawn_value(65, 6, 5, 4), c.pawn) << c.nonpawn;
        EXPECT_EQ(full_window(), c.value) << c.nonpawn;
    }
}

namespace {

// Compares the cached evaluation with the pawn-by-pawn one at the current position and at every
// position below it `depth` plies deep, the illegal ones included, as the search meets them.
// Each position is also tried at the phase boundaries, with the non-pawn material set by hand:
// one pawn structure then meets many phases, developments and rook placements. Returns the
// number of positions compared.
int compare_cached_below(int depth) {
    int compared = 1;
    const int16_t nonpawn = nonpawn_material[ply];
    for (int16_t n :
         {nonpawn, int16_t{0}, int16_t{1200}, int16_t{2699}, int16_t{2700}, int16_t{2701}}) {
        nonpawn_material[ply] = n;
        for (auto [alpha, beta] : {std::pair<int16_t, int16_t>{-32000, 32000}, {-20, 20}}) {
            const int16_t cached = evaluate(alpha, beta, side);
            const int16_t cached_check = in_check;
            in_check = -1;
            const int16_t direct = evaluate_without_cache(alpha, beta, side);
            EXPECT_EQ(cached, direct) << "ply " << ply << ", non-pawn material " << n;
            if (direct != 32000 - ply) {
                EXPECT_EQ(cached_check, in_check);
            }
        }
    }
    nonpawn_material[ply] = nonpawn;
    if (depth == 0) return compared;
    generate_moves(1);
    for (int16_t i = first_move[ply]; i < first_move[ply + 1]; ++i) {
        make_move(i);
        compared += compare_cached_below(depth - 1);
        unmake_move(i);
    }
    return compared;
}

} // namespace

TEST(Evaluate, PawnStructureCacheGivesThePawnByPawnValues) {
    std::set<std::string> fens;
    for (const PerftCase& c : read_perft_suite()) fens.insert(c.fen);
    ASSERT_GT(fens.size(), 20u);
    int compared = 0;
    for (const std::string& fen : fens) {
        load_position(fen);
        compared += compare_cached_below(2);
    }
    // The opening and a middlegame rich in captures, promotions and castling, one ply deeper.
    for (const char* fen : {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
                            "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -"}) {
        load_position(fen);
        compared += compare_cached_below(3);
    }
    EXPECT_GT(compared, 100000);
}
