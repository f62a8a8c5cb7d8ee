// Move generation: the record order, the depth-0 subset, promotions, en passant, castling
// conditions, captures onto kings, the ordering scores, mobility and the list overflow.
#include <gtest/gtest.h>

#include <cstring>

#include "display/graphics.h"
#include "display/message_area.h"
#include "display/program_end.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "support/game_harness.h"
#include "support/position_setup.h"

namespace {

class MoveGen : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(killer_moves, 0, sizeof killer_moves);
        std::memset(pv_table, 0, sizeof pv_table);
        new_game();
    }
    void TearDown() override {
        std::memset(killer_moves, 0, sizeof killer_moves);
        std::memset(pv_table, 0, sizeof pv_table);
    }
};

// Plays the record (from, to) of a fresh depth-1 list of the current ply.
void play(const char* from, const char* to) {
    generate_moves(1);
    const int16_t i = find_record(sq(from), sq(to));
    ASSERT_GE(i, 0) << from << to << " not in " << list_text();
    make_move(i);
}

} // namespace

TEST_F(MoveGen, StartingPositionInGenerationOrder) {
    generate_moves(1);
    EXPECT_EQ(list_text(),
              "b1a3 b1c3 g1f3 g1h3 a2a3 a2a4 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 e2e3 e2e4 f2f3 f2f4 "
              "g2g3 g2g4 h2h3 h2h4");
    EXPECT_EQ(first_move[1], 20);
    EXPECT_EQ(move_count, 20);
    EXPECT_EQ(mobility[0], 0);
    for (int16_t i = 0; i < 20; ++i) {
        const Move& m = move_list[i];
        const bool double_push = m.to - m.from == 20;
        EXPECT_EQ(m.ep_square, double_push ? m.from + 10 : 0) << move_text(m);
        EXPECT_EQ(m.score, 0) << move_text(m);
        EXPECT_EQ(m.captured | m.promotion | m.castling, 0) << move_text(m);
    }
}

TEST_F(MoveGen, BlackRepliesAtPlyOneStartAfterTheRootList) {
    play("e2", "e4");
    generate_moves(1);
    EXPECT_EQ(first_move[1], 20);
    EXPECT_EQ(first_move[2], 40);
    EXPECT_EQ(move_count, 40);
    // Ascending squares put Black's pawns before its knights.
    EXPECT_EQ(list_text(),
              "a7a6 a7a5 b7b6 b7b5 c7c6 c7c5 d7d6 d7d5 e7e6 e7e5 f7f6 f7f5 g7g6 g7g5 h7h6 h7h5 "
              "b8c6 b8a6 g8h6 g8f6");
    EXPECT_EQ(move_list[21].ep_square, sq("a6")); // a7-a5 passes over a6
}

TEST_F(MoveGen, DepthZeroLeavesOutQuietMoves) {
    generate_moves(0);
    EXPECT_EQ(first_move[1], first_move[0]);
    EXPECT_EQ(move_count, 0);

    load_position("4k3/8/8/3p4/4P3/8/8/R3K3 w Q -");
    generate_moves(0);
    EXPECT_EQ(list_text(), "e4d5 e1c1"); // the capture and castling only
    EXPECT_EQ(mobility[0], 0);
}

TEST_F(MoveGen, FourPromotionsByPushThenByCapture) {
    load_position("3r3k/4P3/8/8/8/8/8/K7 w - -");
    generate_moves(0);
    EXPECT_EQ(list_text(), "e7e8q e7e8n e7e8b e7e8r e7d8q e7d8n e7d8b e7d8r");
    for (int16_t i = 0; i < 4; ++i) {
        EXPECT_EQ(move_list[i].captured, 0);
        EXPECT_EQ(move_list[i].score, 0);
        EXPECT_EQ(move_list[i + 4].captured, ROOK);
        EXPECT_EQ(move_list[i + 4].score, 500 - 12);
    }
    // A listed move is found by its squares and its promotion kind, and only by both.
    EXPECT_EQ(find_listed_move(sq("e7"), sq("e8"), QUEEN), 0);
    EXPECT_EQ(find_listed_move(sq("e7"), sq("d8"), BISHOP), 6);
    EXPECT_EQ(find_listed_move(sq("e7"), sq("d8"), ROOK), 7);
    EXPECT_EQ(find_listed_move(sq("e7"), sq("e8"), 0), -1);
    EXPECT_EQ(find_listed_move(sq("e7"), sq("f8"), QUEEN), -1);
    EXPECT_EQ(find_listed_move(sq("a1"), sq("a2"), QUEEN), -1);
    EXPECT_EQ(find_listed_move(sq("a1"), sq("a2"), 0), -1); // a quiet move, not in a depth-0 list

    load_position("8/8/8/8/8/8/1p5k/2N4K b - -");
    generate_moves(0);
    EXPECT_EQ(list_text(), "b2b1q b2b1n b2b1b b2b1r b2c1q b2c1n b2c1b b2c1r");
}

TEST_F(MoveGen, PromotionTowardsAKingRecordsOnlyThePush) {
    // The pawn's capture onto f8 would take the king: nothing is written and the push's
    // records keep their promotion kinds.
    load_position("5k2/4P3/8/8/8/8/8/4K3 w - -");
    generate_moves(0);
    EXPECT_EQ(list_text(), "e7e8q e7e8n e7e8b e7e8r");
    EXPECT_EQ(move_count, 4);
}

TEST_F(MoveGen, CapturesOntoAKingAreNeverRecorded) {
    load_position("4k3/8/8/8/8/8/8/4RK2 w - -");
    generate_moves(1);
    EXPECT_EQ(find_record(sq("e1"), sq("e8")), -1);
    EXPECT_GE(find_record(sq("e1"), sq("e7")), 0);
}

TEST_F(MoveGen, EnPassantEvenAtDepthZeroWithItsFixedScore) {
    load_position("4k3/8/8/8/3p4/8/4P3/4K3 w - -");
    play("e2", "e4");
    EXPECT_EQ(ep_target[1], sq("e3"));
    generate_moves(0);
    EXPECT_EQ(list_text(), "d4e3");
    const Move& m = move_list[first_move[1]];
    EXPECT_EQ(m.captured, PAWN);
    EXPECT_EQ(m.ep_square, sq("e4"));
    EXPECT_EQ(m.score, 100);
}

TEST_F(MoveGen, EnPassantByTwoPawnsInOrder) {
    load_position("4k3/8/8/8/1pPp4/8/8/4K3 b - c3");
    generate_moves(0);
    // From c3 + 9 (b4) first, then c3 + 11 (d4).
    EXPECT_EQ(list_text(), "b4c3 d4c3");
    load_position("4k3/8/8/3PpP2/8/8/8/4K3 w - e6");
    generate_moves(0);
    EXPECT_EQ(list_text(), "f5e6 d5e6"); // e6 - 9, then e6 - 11
}

namespace {

struct CastlingCase {
    const char* what;
    const char* fen;
    const char* touched;   // a home square given a non-zero counter, or ""
    const char* castlings; // the castling records, in list order
};

const CastlingCase CASTLING_CASES[] = {
    {"both wings", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "", "e1g1 e1c1"},
    {"f1 attacked", "4kr2/8/8/8/8/8/8/R3K2R w KQ -", "", "e1c1"},
    {"g1 attacked", "4k1r1/8/8/8/8/8/8/R3K2R w KQ -", "", "e1c1"},
    {"in check", "4k3/4r3/8/8/8/8/8/R3K2R w KQ -", "", ""},
    {"d1 attacked", "3rk3/8/8/8/8/8/8/R3K2R w KQ -", "", "e1g1"},
    {"c1 attacked", "2r1k3/8/8/8/8/8/8/R3K2R w KQ -", "", "e1g1"},
    {"b1 attacked does not matter", "1r2k3/8/8/8/8/8/8/R3K2R w KQ -", "", "e1g1 e1c1"},
    {"b1 occupied", "4k3/8/8/8/8/8/8/RN2K2R w KQ -", "", "e1g1"},
    {"g1 occupied", "4k3/8/8/8/8/8/8/R3K1NR w KQ -", "", "e1c1"},
    {"no right on h1", "4k3/8/8/8/8/8/8/R3K2R w Q -", "", "e1c1"},
    {"h1 counter", "4k3/8/8/8/8/8/8/R3K2R w KQ -", "h1", "e1c1"},
    {"a1 counter", "4k3/8/8/8/8/8/8/R3K2R w KQ -", "a1", "e1g1"},
    {"king counter", "4k3/8/8/8/8/8/8/R3K2R w KQ -", "e1", ""},
    {"black both wings", "r3k2r/8/8/8/8/8/8/4K3 b kq -", "", "e8g8 e8c8"},
    {"black f8 attacked", "r3k2r/8/8/8/8/8/8/4KR2 b kq -", "", "e8c8"},
    {"black b8 attacked does not matter", "r3k2r/8/8/8/8/8/8/1R2K3 b kq -", "", "e8g8 e8c8"},
    {"black in check", "r3k2r/8/8/8/8/8/8/4RK2 b kq -", "", ""},
    {"black king counter", "r3k2r/8/8/8/8/8/8/4K3 b kq -", "e8", ""},
};

std::string castling_records() {
    std::string text;
    for (int16_t i = first_move[ply]; i < first_move[ply + 1]; ++i) {
        if (move_list[i].castling == NO_CASTLING) continue;
        if (!text.empty()) text += ' ';
        text += move_text(move_list[i]);
    }
    return text;
}

} // namespace

TEST_F(MoveGen, CastlingConditionsAtEitherDepth) {
    for (const CastlingCase& c : CASTLING_CASES) {
        load_position(c.fen);
        if (c.touched[0] != 0) touch_count[sq(c.touched)] = 1;
        for (int16_t depth : {0, 1}) {
            generate_moves(depth);
            EXPECT_EQ(castling_records(), c.castlings) << c.what << " at depth " << depth;
        }
    }
}

TEST_F(MoveGen, CastlingRecordsComeLastKingSideFirst) {
    load_position("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");
    generate_moves(1);
    const int16_t end = first_move[1];
    EXPECT_EQ(move_text(move_list[end - 2]), "e1g1");
    EXPECT_EQ(move_list[end - 2].castling, KING_SIDE);
    EXPECT_EQ(move_text(move_list[end - 1]), "e1c1");
    EXPECT_EQ(move_list[end - 1].castling, QUEEN_SIDE);
}

TEST_F(MoveGen, QuietScoresFromPrincipalVariationAndKillers) {
    pv_table[0][0] = {sq("g1"), sq("f3")};
    killer_moves[0][0] = {sq("e2"), sq("e4")};
    killer_moves[0][1] = {sq("d2"), sq("d4")};
    generate_moves(1);
    EXPECT_EQ(move_list[find_record(sq("g1"), sq("f3"))].score, 500);
    EXPECT_EQ(move_list[find_record(sq("e2"), sq("e4"))].score, 250);
    EXPECT_EQ(move_list[find_record(sq("d2"), sq("d4"))].score, 150);
    EXPECT_EQ(move_list[find_record(sq("b1"), sq("c3"))].score, 0);

    // The principal variation outranks a killer naming the same move; killers of another ply
    // count for nothing here.
    killer_moves[0][0] = {sq("g1"), sq("f3")};
    killer_moves[1][0] = {sq("b1"), sq("c3")};
    generate_moves(1);
    EXPECT_EQ(move_list[find_record(sq("g1"), sq("f3"))].score, 500);
    EXPECT_EQ(move_list[find_record(sq("b1"), sq("c3"))].score, 0);

    // Castling goes through the same scoring.
    load_position("4k3/8/8/8/8/8/8/R3K2R w KQ -");
    killer_moves[0][0] = {sq("e1"), sq("g1")};
    generate_moves(0);
    EXPECT_EQ(move_list[find_record(sq("e1"), sq("g1"))].score, 250);
}

namespace {

struct CaptureCase {
    const char* what;
    const char* fen;
    const char* from;
    const char* to;
    int bonus; // 0 none, 1 principal variation, 2 first killer, 3 second killer
    int16_t score;
};

const CaptureCase CAPTURE_CASES[] = {
    {"pawn takes queen", "4k3/8/8/3q4/4P3/8/8/4K3 w - -", "e4", "d5", 0, 888},
    {"queen takes pawn", "4k3/8/8/3p4/8/8/8/3QK3 w - -", "d1", "d5", 0, -12},
    {"king takes rook", "4k3/8/8/8/8/8/4r3/4K3 w - -", "e1", "e2", 0, 500},
    {"knight takes bishop", "4k3/8/8/8/8/2b5/8/1N2K3 w - -", "b1", "c3", 0, 350 - 40},
    {"black rook takes knight", "4k3/8/8/8/8/8/8/r2NK3 b - -", "a1", "d1", 0, 325 - 62},
    {"principal variation", "4k3/8/8/3q4/4P3/8/8/4K3 w - -", "e4", "d5", 1, 888 + 500},
    {"first killer", "4k3/8/8/3q4/4P3/8/8/4K3 w - -", "e4", "d5", 2, 888 + 250},
    {"second killer", "4k3/8/8/3q4/4P3/8/8/4K3 w - -", "e4", "d5", 3, 888 + 150},
};

} // namespace

TEST_F(MoveGen, CaptureScores) {
    for (const CaptureCase& c : CAPTURE_CASES) {
        std::memset(killer_moves, 0, sizeof killer_moves);
        std::memset(pv_table, 0, sizeof pv_table);
        const SquarePair move = {sq(c.from), sq(c.to)};
        if (c.bonus == 1) pv_table[0][0] = move;
        if (c.bonus == 2) killer_moves[0][0] = move;
        if (c.bonus == 3) killer_moves[0][1] = move;
        load_position(c.fen);
        generate_moves(1);
        const int16_t i = find_record(sq(c.from), sq(c.to));
        ASSERT_GE(i, 0) << c.what;
        EXPECT_EQ(move_list[i].score, c.score) << c.what;
        EXPECT_EQ(move_list[i].captured, board[sq(c.to)] > 0 ? board[sq(c.to)] : -board[sq(c.to)])
            << c.what;
    }
}

TEST_F(MoveGen, RecaptureOnTheSquareOfOurOwnLastMove) {
    // Rd1-d4, Nc6xd4, e3xd4: the pawn takes back on the square its side's last move went to.
    load_position("4k3/8/2n5/8/8/4P3/8/3RK3 w - -");
    play("d1", "d4");
    generate_moves(1);
    const int16_t knight_takes = find_record(sq("c6"), sq("d4"));
    ASSERT_GE(knight_takes, 0);
    EXPECT_EQ(move_list[knight_takes].score, 500 - 40); // at ply 1 last_to[0] is 0: no bonus
    make_move(knight_takes);
    generate_moves(1);
    const int16_t pawn_takes = find_record(sq("e3"), sq("d4"));
    ASSERT_GE(pawn_takes, 0);
    EXPECT_EQ(move_list[pawn_takes].score, 325 - 12 + 300);
}

namespace {

struct MobilityCase {
    const char* what;
    const char* fen;
    int16_t depth;
    int16_t mobility;
};

const MobilityCase MOBILITY_CASES[] = {
    // a2..a8 give 4+8+12+12+8+4+4, b1, c1, d1 give 0+8+12.
    {"rook", "4k3/8/8/8/8/8/8/R3K3 w - -", 1, 72},
    // g7 f6 e5 d4 c3 b2 a1.
    {"black bishop", "4k2b/8/8/8/8/8/8/4K3 b - -", 1, 8 + 16 + 24 + 24 + 16 + 8 + 4},
    {"queen counts nothing", "4k3/8/8/8/8/8/8/Q3K3 w - -", 1, 0},
    {"captures count nothing", "4k3/8/8/8/8/8/1p6/B3K3 w - -", 1, 0},
    {"no quiet moves at depth 0", "4k3/8/8/8/8/8/8/R3K3 w - -", 0, 0},
    {"only the side to move", "4k3/8/8/8/8/8/8/R3K3 b - -", 1, 0},
};

} // namespace

TEST_F(MoveGen, MobilityOfBishopAndRookQuietMoves) {
    for (const MobilityCase& c : MOBILITY_CASES) {
        load_position(c.fen);
        mobility[0] = 999;
        generate_moves(c.depth);
        EXPECT_EQ(mobility[0], c.mobility) << c.what;
    }
}

namespace {

void stop_with_status_3() { end_program(3); }

// The starting position's 20 records written from index 990 on: the eleventh lands on 1000.
void generate_near_the_end() {
    moveto(1, message_y);
    new_game();
    ply = 1;
    first_move[1] = 990;
    generate_moves(1);
}

} // namespace

TEST(MoveListOverflow, TheRecordAtIndexOneThousandStopsTheProgram) {
    const GameRun run = run_game(" ", [] {
        generate_near_the_end();
        ADD_FAILURE() << "generation returned with move_count " << move_count;
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.transcript, "CHYBA: PRETECENI!!!\n");
    EXPECT_EQ(move_count, 1000);
    EXPECT_EQ(move_text(move_list[1000]), "d2d3"); // the eleventh record was written
}

TEST(MoveListOverflow, WaitsForAKeyBeforeQuitting) {
    // Without keys the wait for a key breaks the program off instead.
    const GameRun run = run_game("", [] {
        ctrlbrk(stop_with_status_3);
        generate_near_the_end();
    });
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.transcript, "CHYBA: PRETECENI!!!\n");
}

TEST(MoveListOverflow, NineHundredNinetyNineIsStillFine) {
    const GameRun run = run_game("", [] {
        new_game();
        ply = 1;
        first_move[1] = 980; // 20 records: indices 980..999
        generate_moves(1);
    });
    EXPECT_EQ(run.status, -1);
    EXPECT_EQ(move_count, 1000);
    EXPECT_EQ(first_move[2], 1000);
    EXPECT_EQ(run.transcript, "");
}
