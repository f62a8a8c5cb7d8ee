// The attack test: pawns, knights and the eight rays, with blockers and the king's single step.
#include <gtest/gtest.h>

#include "position/attack.h"
#include "support/position_setup.h"

namespace {

struct AttackCase {
    const char* what;
    const char* fen;
    const char* square;
    int16_t by_side;
    int16_t expected;
};

const AttackCase ATTACK_CASES[] = {
    {"white pawn takes left", "4k3/8/8/8/4P3/8/8/4K3 w - -", "d5", WHITE_SIDE, 1},
    {"white pawn takes right", "4k3/8/8/8/4P3/8/8/4K3 w - -", "f5", WHITE_SIDE, 1},
    {"white pawn not ahead", "4k3/8/8/8/4P3/8/8/4K3 w - -", "e5", WHITE_SIDE, 0},
    {"black pawn takes down left", "4k3/8/8/8/4p3/8/8/K7 w - -", "d3", BLACK_SIDE, 1},
    {"black pawn takes down right", "4k3/8/8/8/4p3/8/8/K7 w - -", "f3", BLACK_SIDE, 1},
    {"black pawn not backwards", "4k3/8/8/8/4p3/8/8/K7 w - -", "d5", BLACK_SIDE, 0},
    {"king one step", "4k3/8/8/8/8/8/4K3/8 w - -", "e3", WHITE_SIDE, 1},
    {"king not two steps", "4k3/8/8/8/8/8/8/4K3 w - -", "e3", WHITE_SIDE, 0},
    {"black king one step", "4k3/8/8/8/8/8/8/4K3 w - -", "e7", BLACK_SIDE, 1},
    {"black king not two steps", "4k3/8/8/8/8/8/8/4K3 w - -", "e6", BLACK_SIDE, 0},
    {"rook not on a diagonal", "4k3/8/8/8/8/8/8/R3K3 w - -", "c3", WHITE_SIDE, 0},
    {"rook along the file", "4k3/8/8/8/8/8/8/R3K3 w - -", "a7", WHITE_SIDE, 1},
    {"bishop on the diagonal", "4k3/8/8/8/8/8/8/B3K3 w - -", "c3", WHITE_SIDE, 1},
    {"bishop not on a file", "4k3/8/8/8/8/8/8/B3K3 w - -", "a3", WHITE_SIDE, 0},
    {"queen behind own pawn", "4k3/8/8/8/8/8/3P4/3QK3 w - -", "d3", WHITE_SIDE, 0},
    {"queen behind an enemy piece", "4k3/8/8/8/8/8/3n4/3Q3K w - -", "d3", WHITE_SIDE, 0},
    {"queen attacks the blocker", "4k3/8/8/8/8/8/3n4/3Q3K w - -", "d2", WHITE_SIDE, 1},
    {"black bishop along the long diagonal", "4k2b/8/8/8/8/8/8/4K3 w - -", "a1", BLACK_SIDE, 1},
    {"not by the other side", "4k2b/8/8/8/8/8/8/4K3 w - -", "a1", WHITE_SIDE, 0},
    {"knight near the corner b3", "4k3/8/8/8/8/8/8/N3K3 w - -", "b3", WHITE_SIDE, 1},
    {"knight near the corner c2", "4k3/8/8/8/8/8/8/N3K3 w - -", "c2", WHITE_SIDE, 1},
    {"knight not on c3", "4k3/8/8/8/8/8/8/N3K3 w - -", "c3", WHITE_SIDE, 0},
    {"black knight", "4k3/8/8/3n4/8/8/8/4K3 w - -", "e3", BLACK_SIDE, 1},
    {"knight on a ray does not slide", "4k3/8/8/8/8/2N5/8/4K3 w - -", "e5", WHITE_SIDE, 0},
    {"pawn on a ray does not slide", "4k3/6p1/8/8/8/8/8/4K3 w - -", "e5", BLACK_SIDE, 0},
    {"pawn attacks its own diagonal", "4k3/6p1/8/8/8/8/8/4K3 w - -", "f6", BLACK_SIDE, 1},
    {"square held by the attacker's side", "4k3/8/8/8/4R3/8/8/4RK2 w - -", "e4", WHITE_SIDE, 1},
    {"a lone piece does not attack itself", "4k3/8/8/8/3Q4/8/8/7K w - -", "d4", WHITE_SIDE, 0},
    {"queen on the rank", "4k3/8/8/8/8/8/8/Q5K1 w - -", "f1", WHITE_SIDE, 1},
};

} // namespace

TEST(IsAttacked, PiecesRaysAndBlockers) {
    for (const AttackCase& c : ATTACK_CASES) {
        load_position(c.fen);
        EXPECT_EQ(is_attacked(sq(c.square), c.by_side), c.expected)
            << c.what << " (" << c.fen << ")";
    }
}

TEST(IsAttacked, ChangesNothing) {
    load_position("r3k2r/8/8/3q4/8/8/8/R3K2R w KQkq -");
    const GameState before = state;
    for (int16_t s = FIRST_SQUARE; s <= LAST_SQUARE; ++s) {
        if (file_of(s) == 0 || file_of(s) == 9) continue;
        is_attacked(s, WHITE_SIDE);
        is_attacked(s, BLACK_SIDE);
    }
    EXPECT_EQ(position_difference(before, state), "");
}
