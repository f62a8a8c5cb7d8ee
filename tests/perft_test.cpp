// Perft over the game's own generator and make/unmake: the reference suite up to half a
// million leaves per count, the divide form, and perft from a position above the root.
#include <gtest/gtest.h>

#include "position/makemove.h"
#include "position/movegen.h"
#include "position/perft.h"
#include "support/perft_suite.h"
#include "support/position_setup.h"
#include "support/program_runner.h"

TEST(Perft, ReferenceSuiteUpToHalfAMillionLeaves) { check_perft_cases(0, 500000); }

TEST(Perft, DivideListsRootMovesInGenerationOrder) {
    new_game();
    const std::string text = perft_divide_text(1);
    EXPECT_EQ(text.substr(0, 27), "b1a3: 1\nb1c3: 1\ng1f3: 1\ng1h");
    EXPECT_NE(text.find("\ne2e4: 1\n"), std::string::npos);
    const std::string end = "\nh2h4: 1\n\nNodes searched: 20\n";
    ASSERT_GT(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end);

    new_game();
    const std::string deeper = perft_divide_text(2);
    EXPECT_NE(deeper.find("\ne2e4: 20\n"), std::string::npos);
    EXPECT_NE(deeper.find("\n\nNodes searched: 400\n"), std::string::npos);
}

TEST(Perft, DivideNamesPromotionsAndLeavesOutIllegalMoves) {
    // The bishop on f4 covers d2, so the generated e1d2 must not appear.
    load_position("4k3/1P6/8/8/5b2/8/8/4K3 w - -");
    EXPECT_EQ(perft_divide_text(1),
              "e1f2: 1\ne1d1: 1\ne1e2: 1\ne1f1: 1\nb7b8q: 1\nb7b8n: 1\nb7b8b: 1\nb7b8r: 1\n\n"
              "Nodes searched: 8\n");
}

TEST(Perft, DepthZeroCountsThePositionItself) {
    new_game();
    EXPECT_EQ(perft(0), 1u);
    EXPECT_EQ(perft_divide_text(0), "\nNodes searched: 1\n");
}

TEST(Perft, FromAPlyAboveTheRootAndLeavingTheStateAsFound) {
    new_game();
    generate_moves(1);
    const int16_t e4 = find_record(sq("e2"), sq("e4"));
    make_move(e4);
    const GameState before = state;
    EXPECT_EQ(perft(3), 13160u); // Black's replies to 1.e4, three plies deep
    EXPECT_EQ(position_difference(before, state), "");
    EXPECT_EQ(move_text(move_list[e4]), "e2e4"); // the root list below the ply is intact
    unmake_move(e4);

    load_position("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3");
    EXPECT_EQ(perft(3), 13160u);
}

TEST(Perft, ATreeBeyondTheLastPlyIsNotCounted) {
    new_game();
    EXPECT_EQ(perft(MAX_PLY + 1), 0u);
    ply = 1;
    EXPECT_EQ(perft(MAX_PLY), 0u);
    EXPECT_NE(perft_divide_text(MAX_PLY).find("beyond"), std::string::npos);
    ply = 0;
}

TEST(Perft, TheProgramMode) {
    const ProgramResult r =
        run_program({"--perft", "2", "--fen", "4k3/8/8/3pP3/8/8/8/4K3 w - d6"}, "");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("e5d6: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n\nNodes searched: 38\n"), std::string::npos) << r.out;

    const ProgramResult bad = run_program({"--perft", "1", "--fen", "4k3/8/8/8/8/8/8/8 w - -"}, "");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("placement"), std::string::npos) << bad.err;
}
