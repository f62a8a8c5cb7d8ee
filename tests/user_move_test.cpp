// The user's move at the prompt: matching, the printed move, refusal of a move into check,
// promotions with the piece chosen, and take-back of exactly the move that was made.
//
// Most runs switch two-player mode on first (MZ), so that no computer reply follows a move.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "position/fen.h"
#include "position/state.h"
#include "support/game_harness.h"
#include "support/game_on_fen.h"
#include "support/position_setup.h"

namespace {

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The position a FEN and some keys lead to, taken after the run.
GameState position_after(const std::string& fen, const std::string& keys) {
    run_command_loop_on(fen, keys);
    return state;
}

std::vector<std::string> lines_after(const std::vector<std::string>& lines,
                                     const std::string& first) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == first) return {lines.begin() + static_cast<long>(i), lines.end()};
    return {};
}

TEST(UserMove, PlaysAndPrintsTheMove) {
    GameRun run = run_command_loop_on(START, "MZ\ne2e4");
    EXPECT_EQ(run.transcript, "Zadej tah:MZ\nHRAC - HRAC aktivovano\nZadej tah:e2e4\n\n"
                              " PROVEDEN TAH: pE2-E4 \nZadej tah:");
    EXPECT_EQ(board[55], PAWN);
    EXPECT_EQ(board[35], 0);
    EXPECT_EQ(side, BLACK_SIDE);
    EXPECT_EQ(ply, 1);
    EXPECT_EQ(ep_target[1], 45);
}

TEST(UserMove, EntriesThatMatchNoMoveChangeNothing) {
    const struct {
        const char* fen;
        const char* entry;
    } cases[] = {
        {START, "e2e5"},
        {START, "e2e\n"},
        {START, "\n"},
        {START, "e7e5"},
        {START, "e1g1"},
        {START, "i2i4"},
        {START, "e9e4"},
        {START, "b1d2"},
        {START, "e2e2"},
        {START, "a1a1"},
        {START, "ZZ\n"},
        {START, "e2\n"},
        // castling through an attacked square, and without the right
        {"4k3/8/8/8/8/8/5r2/4K2R w K - 0 1", "e1g1"},
        {"4k3/8/8/8/8/8/8/4K2R w - - 0 1", "e1g1"},
        // the king may not take a king
        {"8/8/8/8/8/8/3k4/4K3 w - - 0 1", "e1d2"},
    };
    for (const auto& c : cases) {
        reset_game();
        const GameState before = position_after(c.fen, "MZ\n");
        GameRun run = run_command_loop_on(c.fen, std::string("MZ\n") + c.entry);
        const auto lines = lines_of(run.transcript);
        ASSERT_GE(lines.size(), 4u) << c.entry;
        EXPECT_EQ(lines[3], "Chybny tah nebo prikaz") << c.fen << " " << c.entry;
        EXPECT_EQ(lines.size(), 5u) << c.entry; // nothing else drawn, then the next prompt
        EXPECT_EQ(position_difference(before, state, false), "") << c.fen << " " << c.entry;
        EXPECT_EQ(ply, 0);
    }
}

TEST(UserMove, SpecialMovesPrintAndPlay) {
    const struct {
        const char* fen;
        const char* entry;
        const char* printed;
        int16_t square, piece; // one square of the board afterwards
        int16_t emptied;       // a square the move emptied
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", "KE1-G1 ", SQ_F1, ROOK, SQ_H1},
        {"r3k3/8/8/8/8/8/8/4K3 b q - 0 1", "e8c8", "KE8-C8 ", SQ_D8, -ROOK, SQ_A8},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "pE5xD6 ", 74, PAWN, 64},
        {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", "d1h5", "DD1-H5 ", 68, QUEEN, SQ_D1},
        {"4k3/8/8/7p/8/8/8/3QK3 w - - 0 1", "d1h5", "DD1xH5 ", 68, QUEEN, SQ_D1},
        {"4k3/8/8/8/8/8/8/4K1N1 w - - 0 1", "g1f3", "JG1-F3 ", 46, KNIGHT, SQ_G1},
    };
    for (const auto& c : cases) {
        reset_game();
        GameRun run = run_command_loop_on(c.fen, std::string("MZ\n") + c.entry);
        const auto lines = lines_of(run.transcript);
        ASSERT_GE(lines.size(), 5u) << c.entry;
        EXPECT_EQ(lines[4], std::string(" PROVEDEN TAH: ") + c.printed) << c.entry;
        EXPECT_EQ(board[c.square], c.piece) << c.entry;
        EXPECT_EQ(board[c.emptied], 0) << c.entry;
        EXPECT_EQ(ply, 1);
    }
}

TEST(UserMove, PromotionTakesThePieceChosenAfterTheMove) {
    // The fifth key: S knight, L bishop, T rook, in either case; Enter or any other key a queen.
    const struct {
        const char* fen;
        const char* keys;
        const char* echo;
        const char* printed;
        int16_t square, piece;
    } cases[] = {
        {"7k/P7/8/8/8/8/8/K7 w - - 0 1", "a7a8S", "a7a8S", "pA7-A8J ", SQ_A8, KNIGHT},
        {"7k/P7/8/8/8/8/8/K7 w - - 0 1", "a7a8l", "a7a8l", "pA7-A8S ", SQ_A8, BISHOP},
        {"7k/P7/8/8/8/8/8/K7 w - - 0 1", "A7A8T", "A7A8T", "pA7-A8V ", SQ_A8, ROOK},
        {"7k/P7/8/8/8/8/8/K7 w - - 0 1", "a7a8\n", "a7a8", "pA7-A8D ", SQ_A8, QUEEN},
        {"7k/P7/8/8/8/8/8/K7 w - - 0 1", "a7a8Q", "a7a8", "pA7-A8D ", SQ_A8, QUEEN},
        {"r6k/1P6/8/8/8/8/8/K7 w - - 0 1", "b7a8\n", "b7a8", "pB7xA8D ", SQ_A8, QUEEN},
        {"r6k/1P6/8/8/8/8/8/K7 w - - 0 1", "b7a8t", "b7a8t", "pB7xA8V ", SQ_A8, ROOK},
        {"k7/8/8/8/8/8/p7/7K b - - 0 1", "a2a1S", "a2a1S", "pA2-A1J ", SQ_A1, -KNIGHT},
        {"k7/8/8/8/8/8/p7/7K b - - 0 1", "a2a1\n", "a2a1", "pA2-A1D ", SQ_A1, -QUEEN},
    };
    for (const auto& c : cases) {
        reset_game();
        GameRun run = run_command_loop_on(c.fen, std::string("MZ\n") + c.keys);
        const auto lines = lines_of(run.transcript);
        ASSERT_GE(lines.size(), 5u) << c.keys;
        EXPECT_EQ(lines[2], std::string("Zadej tah:") + c.echo) << c.keys;
        EXPECT_EQ(lines[4], std::string(" PROVEDEN TAH: ") + c.printed) << c.keys;
        EXPECT_EQ(board[c.square], c.piece) << c.keys;
    }
}

TEST(UserMove, UnderPromotionIsTakenBackToAPawn) {
    const char* fen = "7k/P7/8/8/8/8/8/K7 w - - 0 1";
    const GameState before = position_after(fen, "MZ\n");
    run_command_loop_on(fen, "MZ\na7a8SZU\n");
    EXPECT_EQ(position_difference(before, state, false), "");
    EXPECT_EQ(board[81], PAWN);
    EXPECT_EQ(board[SQ_A8], 0);
}

TEST(UserMove, MoveIntoCheckIsRefused) {
    const struct {
        const char* fen;
        const char* entry;
        const char* printed;
        const char* message;
    } cases[] = {
        // a bishop pinned against its king
        {"4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1", "e2d3", "SE2-D3 ", "Bily kral na E1 v sachu"},
        // the king onto an attacked square: the square after the move is named
        {"4k3/8/8/8/8/8/r7/4K3 w - - 0 1", "e1e2", "KE1-E2 ", "Bily kral na E2 v sachu"},
        {"4k3/R7/8/8/8/8/8/4K3 b - - 0 1", "e8e7", "KE8-E7 ", "Cerny kral na E7 v sachu"},
        // not answering a check
        {"4k3/8/8/8/8/8/8/K3q3 w - - 0 1", "a1b1", "KA1-B1 ", "Bily kral na B1 v sachu"},
        {"4k3/8/8/1B6/8/8/P7/4K3 b - - 0 1", "e8d7", "KE8-D7 ", "Cerny kral na D7 v sachu"},
    };
    for (const auto& c : cases) {
        reset_game();
        const GameState before = position_after(c.fen, "MZ\n");
        GameRun run = run_command_loop_on(c.fen, std::string("MZ\n") + c.entry + "ZU\n");
        const auto lines = lines_of(run.transcript);
        const std::vector<std::string> expected = {std::string("Zadej tah:") + c.entry,
                                                   "",
                                                   std::string(" PROVEDEN TAH: ") + c.printed,
                                                   c.message,
                                                   "Chybny tah nebo prikaz",
                                                   "Zadej tah:ZU",
                                                   "Nemohu nic vratit",
                                                   "Zadej tah:"};
        EXPECT_EQ(lines_after(lines, std::string("Zadej tah:") + c.entry), expected) << c.entry;
        EXPECT_EQ(position_difference(before, state, false), "") << c.entry;
        EXPECT_EQ(ply, 0);
    }
}

// Two-player games in which the last move lies in the part of the move list that a listing or
// an unmatched entry writes again: ZU must still take back exactly that move.
TEST(UserMove, TakeBackUndoesTheLastMoveAfterListingOrWrongEntry) {
    const struct {
        const char* between; // typed after e2e4 e7e5, before ZU
    } cases[] = {{""},     {"ZL\n"}, {"ZL\nZL\n"}, {"h1h5"},
                 {"e2e4"}, {"e7\n"}, {"ZL\nd1d5"}, {"BD\n"}};
    const GameState after_first = position_after(START, "MZ\ne2e4");
    for (const auto& c : cases) {
        reset_game();
        GameRun run =
            run_command_loop_on(START, std::string("MZ\ne2e4e7e5") + c.between + "ZU\nZU\n");
        EXPECT_EQ(position_difference(after_first, state, false), "") << c.between;
        EXPECT_EQ(ply, 0);
        const auto lines = lines_of(run.transcript);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], "Nemohu nic vratit") << c.between;
        EXPECT_EQ(board[55], PAWN);
        EXPECT_EQ(board[85], -PAWN);
        EXPECT_EQ(board[65], 0);
    }
}

TEST(UserMove, GameGoesOnAfterTakeBackInTwoPlayerMode) {
    // After a listing and a take-back the same side moves again, and the game stays sound.
    const GameState expected = position_after(START, "MZ\ne2e4d7d5");
    run_command_loop_on(START, "MZ\ne2e4e7e5ZL\nZU\nd7d5");
    EXPECT_EQ(position_difference(expected, state, false), "");
}

} // namespace
