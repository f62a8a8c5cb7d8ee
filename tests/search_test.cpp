// The alpha-beta search: early returns, extensions, mate and stalemate values, killers, the
// move picker and the principal-variation copy. Whether a node searched its quiet moves shows in
// how many records it generated (a node at depth 0 or below keeps only captures).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "position/fen.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/state.h"
#include "search/evaluate.h"
#include "search/search.h"
#include "support/position_setup.h"

namespace {

// The position with fresh learning tables, searched as at the first iteration of depth 4.
void load(const std::string& fen) {
    load_position(fen);
    std::memset(killer_moves, 0, sizeof killer_moves);
    std::memset(pv_table, 0, sizeof pv_table);
    iteration_depth = 4;
}

// How many records the node at the current ply generated in its last search.
int generated() { return first_move[ply + 1] - first_move[ply]; }

// How many records a full generation gives here.
int all_moves() {
    generate_moves(1);
    return generated();
}

// White has no move at all: every piece is walled in by its own; the black king on h2 and, in
// the first position, a black knight on c2 checking the king on a1 cannot be taken.
constexpr const char* WALLED_IN_CHECK =
    "RRRRRRRR/PPPPPPPP/PPPPPPPP/PPPPPPPP/PPPPPPPP/PPPPPPPP/PPnPPPPk/KRBRRRRB w - -";
constexpr const char* WALLED_IN =
    "RRRRRRRR/PPPPPPPP/PPPPPPPP/PPPPPPPP/PPPPPPPP/PPPPPPPP/PPPPPPPk/KRRRRRRB w - -";

} // namespace

TEST(Search, ReturnsAtOnceWithoutGenerating) {
    struct Case {
        const char* what;
        const char* fen;
        int16_t at_ply, alpha, beta, depth;
    } cases[] = {
        {"king capture", "4k3/8/8/8/8/8/8/4R1K1 w - -", 0, -32000, 32000, 3},
        {"king capture deeper", "4k3/8/8/8/8/8/8/4R1K1 w - -", 5, -32000, 32000, 3},
        {"depth below -5", "4k3/8/8/3p4/4P3/8/8/4K3 w - -", 0, -32000, 32000, -6},
        {"deepest ply", "4k3/8/8/3p4/4P3/8/8/4K3 w - -", MAX_PLY, -32000, 32000, 3},
        {"stand pat at depth 1", "4k3/8/8/3p4/4P3/8/8/4K3 w - -", 0, -32000, -500, 1},
        {"stand pat in check at depth 0", "4r1k1/8/8/8/8/8/8/4K3 w - -", 0, -32000, -900, 0},
    };
    for (const Case& c : cases) {
        load(c.fen);
        ply = c.at_ply;
        material[ply] = material[0];
        nonpawn_material[ply] = nonpawn_material[0];
        iteration_depth = -10; // no extension
        const int16_t expected = evaluate(c.alpha, c.beta, side);
        first_move[ply + 1] = 999;
        node_count = 0;
        EXPECT_EQ(search(c.alpha, c.beta, c.depth), expected) << c.what;
        EXPECT_EQ(node_count, 1) << c.what;
        EXPECT_EQ(first_move[ply + 1], 999) << c.what << ": generated moves";
        ply = 0;
    }
    load("4k3/8/8/8/8/8/8/4R1K1 w - -");
    ply = 5;
    EXPECT_EQ(search(-32000, 32000, 3), 32000 - 5);
    ply = 0;
}

TEST(Search, ANodeFarBeyondTheGamesDeepestPlyIsSearched) {
    // The game's searches end at ply 20; the UCI mode's longer analyses reach far beyond, and
    // there a node searches its moves and keeps its line as at any other ply.
    constexpr int16_t DEEP = 50;
    static_assert(DEEP + 2 < MAX_PLY);
    load("4k3/8/8/3p4/4P3/8/8/4K3 w - -");
    for (int16_t p = 1; p <= DEEP; ++p) {
        material[p] = material[0];
        nonpawn_material[p] = nonpawn_material[0];
        ep_target[p] = 0;
        last_to[p] = 0;
        first_move[p] = 0;
    }
    ply = DEEP;
    iteration_depth = DEEP + 3;
    node_count = 0;
    search(-32000, 32000, 2);
    EXPECT_EQ(ply, DEEP);
    EXPECT_GT(node_count, 1 + generated()); // its moves and their replies
    EXPECT_NE(pv_table[DEEP][DEEP].from, 0);
    EXPECT_NE(pv_table[DEEP][DEEP + 1].from, 0);
    ply = 0;
}

TEST(Search, InCheckAtDepthOneDoesNotStandPat) {
    load("4r1k1/8/8/8/8/8/8/4K3 w - -");
    const int moves = all_moves();
    const int16_t v = evaluate(-32000, 32000, side);
    iteration_depth = -10; // no check extension: the check alone keeps it from standing pat
    first_move[1] = 999;
    search(-32000, v, 1);
    EXPECT_EQ(generated(), moves);
}

TEST(Search, CheckExtensionAtDepthZeroSearchesAllMoves) {
    // Only king moves, none a capture.
    load("4r1k1/8/8/8/8/8/8/4K3 w - -");
    const int moves = all_moves();
    ASSERT_GT(moves, 0);
    struct Case {
        int16_t iteration_depth;
        int records;
    } cases[] = {{4, moves}, {0, moves}, {-1, 0}}; // extended while ply + depth <= bound
    for (const Case& c : cases) {
        load("4r1k1/8/8/8/8/8/8/4K3 w - -");
        iteration_depth = c.iteration_depth;
        first_move[1] = 999;
        search(-32000, 32000, 0);
        EXPECT_EQ(generated(), c.records) << "bound " << c.iteration_depth;
    }
}

TEST(Search, RecaptureExtensionLimits) {
    // After e4xd5 c6xd5 White is at ply 2 with the recapture on d5 just made; its only capture
    // is Nc3xd5. Extended, the node searches all its moves.
    const char* fen = "4k3/8/2p5/3p4/4P3/2N5/8/4K3 w - -";
    load(fen);
    play_move("e4d5");
    play_move("c6d5");
    const int16_t v = evaluate(-32000, 32000, side); // no lazy exit with this little material
    const int moves = all_moves();
    ASSERT_GT(moves, 1);
    struct Case {
        int16_t iteration_depth, alpha, beta;
        int records;
    } cases[] = {
        {4, static_cast<int16_t>(v - 100), static_cast<int16_t>(v + 100), moves},
        {3, static_cast<int16_t>(v - 100), static_cast<int16_t>(v + 100), moves},
        {2, static_cast<int16_t>(v - 100), static_cast<int16_t>(v + 100), 1}, // ply + depth = bound
        {4, static_cast<int16_t>(v + 150), static_cast<int16_t>(v + 200), moves},
        {4, static_cast<int16_t>(v + 151), static_cast<int16_t>(v + 200), 1}, // too far below
    };
    for (const Case& c : cases) {
        iteration_depth = c.iteration_depth;
        first_move[3] = 999;
        search(c.alpha, c.beta, 0);
        EXPECT_EQ(generated(), c.records)
            << "bound " << c.iteration_depth << " window " << c.alpha - v << "," << c.beta - v;
        EXPECT_EQ(ply, 2);
    }

    // At ply 1 a capture landing where the previous move landed is never extended (the root's
    // last_to is forced equal here to show that the ply alone decides).
    load("4k3/8/8/3p4/4P3/8/8/4K3 w - -");
    play_move("e4d5");
    last_to[0] = last_to[1];
    const int16_t v1 = evaluate(-32000, 32000, side);
    first_move[2] = 999;
    search(static_cast<int16_t>(v1 - 100), static_cast<int16_t>(v1 + 100), 0);
    EXPECT_EQ(generated(), 0);
    last_to[0] = 0;
}

TEST(Search, MateAndStalemateValues) {
    struct Case {
        const char* what;
        const char* fen;
        int16_t at_ply, value;
        int64_t nodes;
    } cases[] = {
        // Every king move is illegal: each child is one node that returns the king capture.
        {"mated", "7k/6Q1/6K1/8/8/8/8/8 b - -", 0, -31999, 4},
        {"mated deeper", "7k/6Q1/6K1/8/8/8/8/8 b - -", 3, -31996, 4},
        {"stalemate", "7k/5Q2/6K1/8/8/8/8/8 b - -", 0, 0, 4},
        // Not a single move generated: scored like a node whose moves are all illegal.
        {"no move, in check", WALLED_IN_CHECK, 0, -31999, 1},
        {"no move, in check deeper", WALLED_IN_CHECK, 2, -31997, 1},
        {"no move, not in check", WALLED_IN, 0, 0, 1},
    };
    for (const Case& c : cases) {
        load(c.fen);
        ply = c.at_ply;
        material[ply] = material[0];
        nonpawn_material[ply] = nonpawn_material[0];
        first_move[ply] = 0;
        node_count = 0;
        for (int16_t depth : {1, 2}) {
            node_count = 0;
            EXPECT_EQ(search(-32000, 32000, depth), c.value) << c.what << " depth " << depth;
            EXPECT_EQ(node_count, c.nodes) << c.what << " depth " << depth;
        }
        ply = 0;
    }
}

TEST(Search, CaptureSearchNeverFallsBelowTheStaticValue) {
    struct Case {
        const char* what;
        const char* fen;
    } cases[] = {
        {"no capture", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -"},
        {"only a losing capture", "4k3/8/2p5/3p4/8/8/8/3QK3 w - -"},
    };
    for (const Case& c : cases) {
        load(c.fen);
        const int16_t v = evaluate(-32000, 32000, side);
        EXPECT_EQ(search(-32000, 32000, 0), v) << c.what;
    }
}

TEST(Search, NodeCountCountsEveryCall) {
    // From the start, depth 1: the root and its 20 children, none of which has a capture.
    new_game();
    std::memset(killer_moves, 0, sizeof killer_moves);
    iteration_depth = 4;
    node_count = 0;
    search(-32000, 32000, 1);
    EXPECT_EQ(node_count, 21);
}

TEST(Search, KillerAfterACutoffAtEveryDepth) {
    // e4xd5 wins the queen and is tried first; it refutes at once.
    const SquarePair exd5{sq("e4"), sq("d5")};
    const SquarePair old{21, 31};
    struct Case {
        int16_t depth, beta;
    } cases[] = {{2, -31000}, {0, -500}}; // at depth 0 in the capture search too
    for (const Case& c : cases) {
        load("4k3/8/8/3q4/4P3/8/8/4K3 w - -");
        killer_moves[0][0] = old;
        search(-32000, c.beta, c.depth);
        EXPECT_EQ(killer_moves[0][0].from, exd5.from) << c.depth;
        EXPECT_EQ(killer_moves[0][0].to, exd5.to) << c.depth;
        EXPECT_EQ(killer_moves[0][1].from, old.from) << c.depth;
        EXPECT_EQ(killer_moves[0][1].to, old.to) << c.depth;
        // Again: the move is already the first killer, and becomes the second as well.
        search(-32000, c.beta, c.depth);
        EXPECT_EQ(killer_moves[0][1].from, exd5.from) << c.depth;
        EXPECT_EQ(killer_moves[0][1].to, exd5.to) << c.depth;
    }
}

TEST(PickNextMove, HighestScoreFirstEarliestOfEqualsAndNoneWhenAllTried) {
    struct Case {
        int16_t scores[4];
        int16_t order[5];
    } cases[] = {
        {{5, 9, USED_SCORE, 9}, {1, 3, 0, -1, -1}},
        {{-12, -40, -31999, USED_SCORE}, {0, 1, 2, -1, -1}},
        {{USED_SCORE, USED_SCORE, USED_SCORE, USED_SCORE}, {-1, -1, -1, -1, -1}},
    };
    ply = 2;
    first_move[2] = 10;
    first_move[3] = 14;
    for (const Case& c : cases) {
        for (int r = 0; r < 4; ++r) move_list[10 + r].score = c.scores[r];
        for (int16_t expected : c.order) {
            const int16_t picked = pick_next_move();
            EXPECT_EQ(picked, expected < 0 ? -1 : 10 + expected);
            if (picked >= 0) {
                EXPECT_EQ(move_list[picked].score, USED_SCORE);
            }
        }
    }
    ply = 0;
}

// The search picks with a cursor that resumes after its last pick among equal scores; the order
// must be the one the plain pass over the list gives, ties and tried records included.
TEST(PickNextMove, ACursorPicksInTheSameOrderAsThePlainPass) {
    const int16_t scores[9] = {0, 5, 0, 5, 9, 0, USED_SCORE, 5, -3};
    const int16_t order[10] = {4, 1, 3, 7, 0, 2, 5, 8, -1, -1};
    ply = 2;
    first_move[2] = 10;
    first_move[3] = 19;
    for (bool with_cursor : {false, true}) {
        for (int r = 0; r < 9; ++r) move_list[10 + r].score = scores[r];
        PickCursor cursor;
        for (int16_t expected : order) {
            const int16_t picked = with_cursor ? pick_next_move(cursor) : pick_next_move();
            EXPECT_EQ(picked, expected < 0 ? -1 : 10 + expected) << with_cursor;
        }
    }
    ply = 0;
}

TEST(UpdatePv, MoveFollowedByTheChildLineUpToItsEnd) {
    std::memset(pv_table, 0, sizeof pv_table);
    ply = 3;
    move_list[7].from = sq("g1");
    move_list[7].to = sq("f3");
    pv_table[4][4] = {sq("b8"), sq("c6")};
    pv_table[4][5] = {sq("f1"), sq("b5")};
    pv_table[4][6] = {0, 0};
    pv_table[4][7] = {11, 12}; // beyond the end: not copied
    update_pv(7);
    EXPECT_EQ(pv_table[3][3].from, sq("g1"));
    EXPECT_EQ(pv_table[3][3].to, sq("f3"));
    EXPECT_EQ(pv_table[3][4].to, sq("c6"));
    EXPECT_EQ(pv_table[3][5].to, sq("b5"));
    EXPECT_EQ(pv_table[3][6].from, 0);
    EXPECT_EQ(pv_table[3][7].from, 0);
    ply = 0;
}

TEST(Search, StopRequestIsSeenEvery4096NodesAndUnwindsAtOnce) {
    new_game();
    std::memset(killer_moves, 0, sizeof killer_moves);
    iteration_depth = 6;
    search_abort = true;
    search_stopped = false;
    node_count = 4094; // the root is node 4095, its first child 4096
    search(-32000, 32000, 3);
    EXPECT_TRUE(search_stopped);
    EXPECT_EQ(node_count, 4096);
    EXPECT_EQ(ply, 0);
    EXPECT_EQ(side, WHITE_SIDE);
    for (int sq = 0; sq < 120; ++sq) EXPECT_EQ(board[sq], initial_board[sq]) << sq;

    // Between the polls the request is not looked at.
    search_stopped = false;
    node_count = 0;
    search(-32000, 32000, 1);
    EXPECT_FALSE(search_stopped);
    EXPECT_EQ(node_count, 21);
    search_abort = false;
}

// A long search passes 2^31 nodes: the count goes on (no overflow), and the stop request is
// still seen at every 4096th node beyond.
TEST(Search, TheNodeCountGoesPastTwoToThe31) {
    new_game();
    std::memset(killer_moves, 0, sizeof killer_moves);
    iteration_depth = 6;
    search_stopped = false;
    constexpr int64_t TWO_TO_THE_31 = int64_t{1} << 31;
    node_count = TWO_TO_THE_31 - 5;
    search(-32000, 32000, 1); // 21 nodes, as from 0
    EXPECT_FALSE(search_stopped);
    EXPECT_EQ(node_count, TWO_TO_THE_31 + 16);

    search_abort = true;
    node_count = TWO_TO_THE_31 - 2; // the root is node 2^31 - 1, its first child 2^31
    search(-32000, 32000, 3);
    EXPECT_TRUE(search_stopped);
    EXPECT_EQ(node_count, TWO_TO_THE_31);
    search_abort = false;
    search_stopped = false;
}
