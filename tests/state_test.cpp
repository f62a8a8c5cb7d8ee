// The game state's resets: a new game and the commit of a pending move.
#include <gtest/gtest.h>

#include "position/state.h"

TEST(NewGame, SetsUpTheStartingPositionAndResetsTheDepth) {
    search_depth = 9;
    new_game();
    EXPECT_EQ(material[0], 0);
    EXPECT_EQ(nonpawn_material[0], 6500);
    EXPECT_EQ(search_depth, 4);
    EXPECT_EQ(side, WHITE_SIDE);
    EXPECT_EQ(ply, 0);
    EXPECT_EQ(white_king_sq, SQ_E1);
    EXPECT_EQ(black_king_sq, SQ_E8);
    // Squares 0 to 19 and 100 to 119 are the border rows, while numbers ending in 0 or 9 between
    // them are the border columns, so the list touches each edge.
    for (int sq : {0, 9, 10, 19, 20, 29, 30, 39, 90, 99, 100, 110, 119})
        EXPECT_EQ(board[sq], OFF_BOARD) << sq;
    EXPECT_EQ(board[SQ_E1], KING);
    EXPECT_EQ(board[SQ_D8], -QUEEN);
}

TEST(NewGame, KeepsWhatAGameCarriesOver) {
    two_player = 1;
    killer_moves[3][0] = {35, 55};
    new_game();
    EXPECT_EQ(two_player, 1);
    EXPECT_EQ(killer_moves[3][0].from, 35);
    // The state is shared by the whole process and new_game keeps this flag, so it is put back by
    // hand.
    two_player = 0;
}

TEST(CommitLastMove, CopiesPlyOneDownAndDoesNothingAtTheRoot) {
    new_game();
    commit_last_move();
    EXPECT_EQ(ply, 0);
    EXPECT_EQ(material[0], 0);
    // No move is made on the board; only the entries of ply 1 are filled in, so the commit is
    // tested purely as a copy.
    ply = 1;
    material[1] = -300;
    nonpawn_material[1] = 6000;
    ep_target[1] = 45;
    commit_last_move();
    EXPECT_EQ(ply, 0);
    EXPECT_EQ(material[0], -300);
    EXPECT_EQ(nonpawn_material[0], 6000);
    EXPECT_EQ(ep_target[0], 45);
    EXPECT_EQ(last_to[0], 0);
}
