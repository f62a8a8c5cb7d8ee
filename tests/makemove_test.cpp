// Making and unmaking: the next ply's figures, the board changes of every kind of move, and an
// exact restore by unmake.
#include <gtest/gtest.h>

#include "position/makemove.h"
#include "position/movegen.h"
#include "support/position_setup.h"

namespace {

// The record (from, to, promotion) of a fresh depth-1 list of the current ply, or -1.
int16_t generated(const char* from, const char* to, int16_t promotion = 0) {
    generate_moves(1);
    return find_record(sq(from), sq(to), promotion);
}

} // namespace

TEST(MakeMove, DoublePushFromTheStart) {
    new_game();
    const GameState before = state;
    const int16_t i = generated("e2", "e4");
    ASSERT_GE(i, 0);
    make_move(i);
    EXPECT_EQ(ply, 1);
    EXPECT_EQ(side, BLACK_SIDE);
    EXPECT_EQ(last_move, i);
    EXPECT_EQ(ep_target[1], 45);
    EXPECT_EQ(material[1], 0);
    EXPECT_EQ(nonpawn_material[1], 6500);
    EXPECT_EQ(last_to[1], 55);
    EXPECT_EQ(touch_count[35], 1);
    EXPECT_EQ(touch_count[55], 1);
    EXPECT_EQ(board[55], PAWN);
    EXPECT_EQ(board[35], 0);

    unmake_move(i);
    EXPECT_EQ(position_difference(before, state), "");
    EXPECT_EQ(last_move, i); // unmake leaves it
}

TEST(MakeMove, OnlyADoublePushSetsTheEnPassantTarget) {
    new_game();
    make_move(generated("e2", "e4"));
    make_move(generated("g8", "f6"));
    EXPECT_EQ(ep_target[2], 0);
    make_move(generated("e4", "e5"));
    EXPECT_EQ(ep_target[3], 0);
    make_move(generated("d7", "d5"));
    EXPECT_EQ(ep_target[4], sq("d6"));
    EXPECT_EQ(last_to[4], sq("d5"));
}

namespace {

struct MaterialCase {
    const char* what;
    const char* fen;
    const char* from;
    const char* to;
    int16_t promotion;
    int16_t gain;           // material[p] = -material[p - 1] - gain
    int16_t nonpawn_change; // nonpawn_material[p] - nonpawn_material[p - 1]
};

const MaterialCase MATERIAL_CASES[] = {
    {"quiet move", "4k3/8/8/8/8/8/8/R3K3 w - -", "a1", "a5", 0, 0, 0},
    {"pawn takes queen", "4k3/8/8/3q4/4P3/8/8/4K3 w - -", "e4", "d5", 0, 900, -900},
    {"rook takes pawn", "4k3/8/8/3p4/8/8/8/3RK3 w - -", "d1", "d5", 0, 100, 0},
    {"black pawn takes queen", "4k3/8/8/4p3/3Q4/8/8/4K3 b - -", "e5", "d4", 0, 900, -900},
    {"promotion to a queen", "4k3/1P6/8/8/8/8/8/4K3 w - -", "b7", "b8", QUEEN, 800, 900},
    {"knight promotion takes a rook", "r3k3/1P6/8/8/8/8/8/4K3 w - -", "b7", "a8", KNIGHT, 725,
     -175},
    {"black rook promotion takes a bishop", "4k3/8/8/8/8/8/6p1/4K2B b - -", "g2", "h1", ROOK,
     350 + 400, -350 + 500},
    {"white en passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5", "d6", 0, 100, 0},
    {"black en passant", "4k3/8/8/8/1pP5/8/8/4K3 b - c3", "b4", "c3", 0, 100, 0},
    {"castling", "4k3/8/8/8/8/8/8/R3K2R w KQ -", "e1", "g1", 0, 0, 0},
};

} // namespace

TEST(MakeMove, MaterialFiguresAndExactRestore) {
    for (const MaterialCase& c : MATERIAL_CASES) {
        load_position(c.fen);
        const GameState before = state;
        const int16_t i = generated(c.from, c.to, c.promotion);
        ASSERT_GE(i, 0) << c.what;
        make_move(i);
        EXPECT_EQ(material[1], -material[0] - c.gain) << c.what;
        EXPECT_EQ(nonpawn_material[1] - nonpawn_material[0], c.nonpawn_change) << c.what;
        EXPECT_EQ(consistency_problem(), "") << c.what;
        if (c.promotion != 0) {
            EXPECT_EQ(board[sq(c.to)], c.promotion * -side) << c.what;
        }
        unmake_move(i);
        EXPECT_EQ(position_difference(before, state), "") << c.what;
        EXPECT_EQ(consistency_problem(), "") << c.what;
    }
}

TEST(MakeMove, EnPassantEmptiesThePawnsSquareAndUnmakeReturnsIt) {
    load_position("4k3/8/8/3pP3/8/8/8/4K3 w - d6");
    const int16_t i = generated("e5", "d6");
    ASSERT_GE(i, 0);
    make_move(i);
    EXPECT_EQ(board[sq("d6")], PAWN);
    EXPECT_EQ(board[sq("d5")], 0);
    EXPECT_EQ(board[sq("e5")], 0);
    EXPECT_EQ(ep_target[1], 0);
    unmake_move(i);
    EXPECT_EQ(board[sq("d5")], -PAWN);
    EXPECT_EQ(board[sq("d6")], 0);
    EXPECT_EQ(board[sq("e5")], PAWN);
}

namespace {

struct CastlingMove {
    const char* fen;
    const char* king_from;
    const char* king_to;
    const char* rook_from;
    const char* rook_to;
    int16_t castling;
};

const CastlingMove CASTLING_MOVES[] = {
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1", "g1", "h1", "f1", KING_SIDE},
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1", "c1", "a1", "d1", QUEEN_SIDE},
    {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8", "g8", "h8", "f8", KING_SIDE},
    {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8", "c8", "a8", "d8", QUEEN_SIDE},
};

} // namespace

TEST(MakeMove, CastlingMovesTheRookAndCountsOnlyTheKingsSquares) {
    for (const CastlingMove& c : CASTLING_MOVES) {
        load_position(c.fen);
        const int16_t mover = side;
        const GameState before = state;
        const int16_t i = generated(c.king_from, c.king_to);
        ASSERT_GE(i, 0) << c.king_from << c.king_to;
        EXPECT_EQ(move_list[i].castling, c.castling);
        make_move(i);
        const std::string what = std::string(c.king_from) + c.king_to;
        EXPECT_EQ(board[sq(c.king_to)], KING * mover) << what;
        EXPECT_EQ(board[sq(c.rook_to)], ROOK * mover) << what;
        EXPECT_EQ(board[sq(c.king_from)], 0) << what;
        EXPECT_EQ(board[sq(c.rook_from)], 0) << what;
        EXPECT_EQ(mover == WHITE_SIDE ? white_king_sq : black_king_sq, sq(c.king_to)) << what;
        EXPECT_EQ(has_castled[side_index(mover)], 1) << what;
        EXPECT_EQ(has_castled[side_index(-mover)], 0) << what;
        for (int s = FIRST_SQUARE; s <= LAST_SQUARE; ++s) {
            const int expected =
                before.touch_count[s] + (s == sq(c.king_from) || s == sq(c.king_to) ? 1 : 0);
            EXPECT_EQ(touch_count[s], expected) << what << " square " << s;
        }
        unmake_move(i);
        EXPECT_EQ(position_difference(before, state), "") << what;
    }
}

TEST(MakeMove, KingMovesKeepTheKingSquares) {
    load_position("4k3/8/8/8/8/8/8/4K3 w - -");
    const int16_t white = generated("e1", "d2");
    make_move(white);
    EXPECT_EQ(white_king_sq, sq("d2"));
    const int16_t black = generated("e8", "f7");
    make_move(black);
    EXPECT_EQ(black_king_sq, sq("f7"));
    unmake_move(black);
    EXPECT_EQ(black_king_sq, sq("e8"));
    unmake_move(white);
    EXPECT_EQ(white_king_sq, sq("e1"));
}

TEST(MakeMove, AnUnmadePromotionIsAPawnOfTheMoverAgain) {
    load_position("4k3/8/8/8/8/8/6p1/4K2B b - -");
    const int16_t i = generated("g2", "h1", KNIGHT);
    ASSERT_GE(i, 0);
    make_move(i);
    EXPECT_EQ(board[sq("h1")], -KNIGHT);
    unmake_move(i);
    EXPECT_EQ(board[sq("g2")], -PAWN);
    EXPECT_EQ(board[sq("h1")], BISHOP);
}

// A rook that has gone to and fro for a very long game has lost its castling for good: its
// square's count stops at the top of its range instead of coming round to zero, and a search's
// make and unmake on the stopped count leave it stopped.
TEST(MakeMove, ATouchCountStopsAtItsTopAndCastlingStaysLost) {
    load_position("4k1n1/8/8/8/8/8/8/4K2R w K -");
    const char* const trip[][2] = {{"h1", "g1"}, {"g8", "f6"}, {"g1", "h1"}, {"f6", "g8"}};
    for (int round_trip = 0; round_trip < 32768; ++round_trip) {
        for (const auto& step : trip) {
            const int16_t i = generated(step[0], step[1]);
            ASSERT_GE(i, 0) << step[0] << step[1] << " in round trip " << round_trip;
            make_move(i);
            commit_last_move();
        }
    }
    EXPECT_EQ(touch_count[sq("h1")], INT16_MAX);
    EXPECT_EQ(touch_count[sq("e1")], 0);
    EXPECT_LT(generated("e1", "g1"), 0) << "castling came back after the count went round";

    const int16_t i = generated("h1", "h2");
    ASSERT_GE(i, 0);
    const int16_t h2 = touch_count[sq("h2")];
    make_move(i);
    unmake_move(i);
    EXPECT_EQ(touch_count[sq("h1")], INT16_MAX);
    EXPECT_EQ(touch_count[sq("h2")], h2);
    EXPECT_LT(generated("e1", "g1"), 0);
}
