// The commands ZL (list moves), ZU (take back) and TI (search depth) at the prompt.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "position/fen.h"
#include "position/state.h"
#include "support/game_harness.h"
#include "support/game_on_fen.h"
#include "support/golden.h"
#include "support/position_setup.h"
#include "support/program_runner.h"

namespace {

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

std::vector<std::string> lines_after(const std::vector<std::string>& lines,
                                     const std::string& first) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == first) return {lines.begin() + static_cast<long>(i), lines.end()};
    return {};
}

int moves_on(const std::string& line) {
    int n = 0;
    for (char c : line) n += (c == ' ');
    return n;
}

TEST(ListMoves, StartingPositionElevenThenNine) {
    GameRun run = run_command_loop("ZL\n");
    expect_golden(run.transcript, "commands/zl_start.txt");
    const auto lines = lines_after(lines_of(run.transcript), "Zadej tah:ZL");
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "20 moznych tahu");
    EXPECT_EQ(moves_on(lines[3]), 11);
    EXPECT_EQ(lines[3].substr(0, 14), "JB1-A3 JB1-C3 ");
    EXPECT_EQ(moves_on(lines[4]), 9);
    EXPECT_EQ(lines[4].substr(lines[4].size() - 7), "pH2-H4 ");
    EXPECT_EQ(lines[5], "Zadej tah:"); // the second line ends the listing
}

TEST(ListMoves, CountsAndLineBreaks) {
    // The board full of black pieces round a white king that none of them attacks: Black has no
    // move at all.
    const char* no_move =
        "kbbbbbbb/pppppppp/pppppppp/pppppppp/pppppppp/pppppppp/pppppprb/bbbbbbbK b - - 0 1";
    const struct {
        const char* fen;
        const char* keys;
        std::vector<std::string> expected; // from the ZL prompt on, the next prompt excluded
    } cases[] = {
        {no_move, "ZL\n", {"Zadej tah:ZL", "", "0 moznych tahu", ""}},
        // eleven moves exactly: one full line, then the closing empty one
        {"k7/8/8/8/8/7p/8/K6R w - - 0 1",
         "ZL\n",
         {"Zadej tah:ZL", "", "11 moznych tahu",
          "KA1-B2 KA1-A2 KA1-B1 VH1-G1 VH1-F1 VH1-E1 VH1-D1 VH1-C1 VH1-B1 VH1-H2 VH1xH3 ", ""}},
        // the side to move could take the king
        {"4k3/8/8/8/8/8/4R3/4K3 w - - 0 1",
         "ZL\n",
         {"Zadej tah:ZL", "Koenig kann geschlagen werden"}},
        {"4k3/4r3/8/8/8/8/8/4K3 b - - 0 1",
         "ZL\n",
         {"Zadej tah:ZL", "Koenig kann geschlagen werden"}},
    };
    for (const auto& c : cases) {
        reset_game();
        GameRun run = run_command_loop_on(c.fen, c.keys);
        auto lines = lines_after(lines_of(run.transcript), "Zadej tah:ZL");
        ASSERT_FALSE(lines.empty()) << c.fen;
        EXPECT_EQ(lines.back(), "Zadej tah:") << c.fen;
        lines.pop_back();
        EXPECT_EQ(lines, c.expected) << c.fen;
    }
}

TEST(ListMoves, IncludesMovesIntoCheckAndTheOtherSideAfterAMove) {
    GameRun pinned = run_command_loop_on("4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1", "ZL\n");
    EXPECT_NE(pinned.transcript.find("13 moznych tahu"), std::string::npos);
    EXPECT_NE(pinned.transcript.find("SE2-D3 "), std::string::npos);
    EXPECT_EQ(pinned.transcript.find("KE1-E2"), std::string::npos) << "onto its own piece";

    // After a move (ply 1, nothing committed) the listing is Black's.
    GameRun after = run_command_loop_on(START, "MZ\ne2e4ZL\n");
    const auto lines = lines_after(lines_of(after.transcript), "Zadej tah:ZL");
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[2], "20 moznych tahu");
    EXPECT_EQ(lines[3].substr(0, 14), "pA7-A6 pA7-A5 ");
    EXPECT_EQ(ply, 1);
}

TEST(TakeBack, ComputersReplyOnceThenNothing) {
    run_command_loop_on(START, "TI\n2\ne2e4");
    const GameState after_user = state; // the computer has replied: Black's move is on
    ASSERT_EQ(side, WHITE_SIDE);
    ASSERT_EQ(ply, 1);

    reset_game();
    GameRun run = run_command_loop_on(START, "TI\n2\ne2e4ZU\nZU\n");
    const auto lines = lines_of(run.transcript);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], "Zadej tah:ZU");
    EXPECT_EQ(lines[lines.size() - 2], "Nemohu nic vratit");
    // Only the reply is gone: White's e4 stays and Black is to move again.
    EXPECT_EQ(side, BLACK_SIDE);
    EXPECT_EQ(ply, 0);
    EXPECT_EQ(board[55], PAWN);
    int differences = 0;
    for (int sq = FIRST_SQUARE; sq <= LAST_SQUARE; ++sq)
        differences += (board[sq] != after_user.board[sq]);
    EXPECT_EQ(differences, 2) << "the reply's origin and destination";

    // The computer can then choose again for Black, and White is to move once more.
    reset_game();
    run_command_loop_on(START, "TI\n2\ne2e4ZU\nSP\n");
    EXPECT_EQ(side, WHITE_SIDE);
    EXPECT_EQ(ply, 1);
    EXPECT_EQ(board[55], PAWN);
}

TEST(TakeBack, NothingToTakeBack) {
    const char* cases[] = {
        "ZU\n",                          // at the start
        "MZ\ne2e4AN\nZU\n",              // after a new game
        "MZ\ne2e4BE\nZU\n",              // after the assessment commits the move
        "MZ\ne2e4PB\nN\n\n\nC\nN\nZU\n", // after the editor
        "MZ\ne2e4ZU\nZU\n",              // a second take-back in a row
        "MZ\ne2e4e7e5ZU\nZU\n",          // only the last move, not the one before
    };
    for (const char* keys : cases) {
        reset_game();
        GameRun run = run_command_loop(keys);
        const auto lines = lines_of(run.transcript);
        ASSERT_GE(lines.size(), 2u) << keys;
        EXPECT_EQ(lines[lines.size() - 2], "Nemohu nic vratit") << keys;
        EXPECT_EQ(ply, 0) << keys;
    }
}

TEST(TakeBack, RestoresEveryKindOfMove) {
    // Each move is made and taken back in two-player mode.
    const struct {
        const char* fen;
        const char* keys;
    } cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6"},
        {"r6k/1P6/8/8/8/8/8/K7 w - - 0 1", "b7a8\n"},
        {"r6k/1P6/8/8/8/8/8/K7 w - - 0 1", "b7a8S"},
        {"4k3/8/8/7p/8/8/8/3QK3 w - - 0 1", "d1h5"},
        {START, "g1f3"},
    };
    for (const auto& c : cases) {
        reset_game();
        run_command_loop_on(c.fen, "MZ\n");
        const GameState before = state;
        reset_game();
        GameRun run = run_command_loop_on(c.fen, std::string("MZ\n") + c.keys + "ZU\n");
        EXPECT_NE(run.transcript.find(" PROVEDEN TAH: "), std::string::npos) << c.keys;
        EXPECT_EQ(run.transcript.find("Nemohu nic vratit"), std::string::npos) << c.keys;
        EXPECT_EQ(position_difference(before, state), "") << c.fen << " " << c.keys;
    }
}

TEST(SearchDepth, AcceptsOneToTen) {
    const struct {
        const char* answer;
        const char* message;
        int16_t depth;
    } cases[] = {
        {"10\n", "HLOUBKA VYPOCTU = 10", 10},   {"1\n", "HLOUBKA VYPOCTU = 1", 1},
        {"7X\n", "HLOUBKA VYPOCTU = 7", 7},     {"+5\n", "HLOUBKA VYPOCTU = 5", 5},
        {"0009", "HLOUBKA VYPOCTU = 9", 9},     {"0\n", "Spatna hloubka vypoctu!", 4},
        {"11\n", "Spatna hloubka vypoctu!", 4}, {"-1\n", "Spatna hloubka vypoctu!", 4},
        {"X\n", "Spatna hloubka vypoctu!", 4},  {"\n", "Spatna hloubka vypoctu!", 4},
        {"-\n", "Spatna hloubka vypoctu!", 4},  {"9999", "Spatna hloubka vypoctu!", 4},
        {"X7\n", "Spatna hloubka vypoctu!", 4}, {"-10\n", "Spatna hloubka vypoctu!", 4},
    };
    for (const auto& c : cases) {
        reset_game();
        GameRun run = run_command_loop(std::string("TI\n") + c.answer);
        std::string typed = c.answer;
        if (!typed.empty() && typed.back() == '\n') typed.pop_back();
        const auto lines = lines_after(lines_of(run.transcript), "Zadej tah:TI");
        const std::vector<std::string> expected = {"Zadej tah:TI", "Nova hloubka vypoctu: " + typed,
                                                   c.message, "Zadej tah:"};
        EXPECT_EQ(lines, expected) << c.answer;
        EXPECT_EQ(search_depth, c.depth) << c.answer;
    }
}

TEST(SearchDepth, NewGameSetsFourAgain) {
    run_command_loop("TI\n6\nAN\n");
    EXPECT_EQ(search_depth, 4);
    run_command_loop("TI\n6\nTI\n0\n");
    EXPECT_EQ(search_depth, 6);
}

TEST(Commands, SessionWithoutComputerMoves) {
    GameRun run = run_command_loop("ZU\nTI\n10\nTI\n11\nMZ\ne2e4ZL\nZU\ne2e5d2d4e7e5ZU\nZU\nEN\n");
    EXPECT_EQ(run.status, 0);
    expect_golden(run.transcript, "commands/session.txt");
}

// As a user would: the real program, a position set up with PB (two kings and a rook), the
// computer to play it, its move taken back.
TEST(Commands, ProgramPlaysAnEditedPositionAndTakesBack) {
    ProgramResult r =
        run_program({"--headless"}, "PB\nA\nKe1\nVa1\n\nKe8\n\nB\nN\nTI\n3\nSP\nZU\nZL\nEN\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string& out = r.out;
    const size_t played = out.find("Pocitac zahral: ");
    ASSERT_NE(played, std::string::npos) << out;
    const size_t taken = out.find("Zadej tah:ZU\nZadej tah:ZL\n\n16 moznych tahu\n", played);
    EXPECT_NE(taken, std::string::npos) << out.substr(played);
    EXPECT_NE(out.find("KE1-F1 KE1-C1 \nZadej tah:EN\n", played), std::string::npos);
}

} // namespace
