// Moves in algebraic notation: the origin given only as far as another legal move of the same
// kind of piece makes it necessary, the special moves, the check and mate marks, and the game
// state left exactly as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "position/movegen.h"
#include "position/san.h"
#include "support/position_setup.h"

namespace {

struct SanCase {
    const char* fen;
    const char* move; // in coordinates, promotion letter last
    const char* san;
    bool ends_game;
};

int16_t promotion_of(const char* move) {
    switch (move[4]) {
    case 'q':
        return QUEEN;
    case 'n':
        return KNIGHT;
    case 'b':
        return BISHOP;
    case 'r':
        return ROOK;
    default:
        return 0;
    }
}

// Knights on b3, b5 and f3 all reach d4: b3 shares its file with b5 and its rank with f3.
constexpr const char* THREE_KNIGHTS = "4k3/8/8/1N6/8/1N3N2/8/4K3 w - -";
constexpr const char* PROMOTIONS = "3r4/4P2k/8/8/8/8/8/4K3 w - -";
constexpr const char* CASTLINGS_WHITE = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -";
constexpr const char* CASTLINGS_BLACK = "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -";

const SanCase CASES[] = {
    // Plain moves.
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "e2e4", "e4", false},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "g1f3", "Nf3", false},
    {"4k3/8/8/8/8/8/8/4K3 w - -", "e1d2", "Kd2", false},
    // Two knights to one square: the file tells them apart; on one file, the rank; both when
    // a third shares each.
    {"4k3/8/8/8/8/8/8/1N2KN2 w - -", "b1d2", "Nbd2", false},
    {"4k3/8/8/8/8/8/8/1N2KN2 w - -", "f1d2", "Nfd2", false},
    {"4k3/8/8/6N1/8/8/8/4K1N1 w - -", "g1f3", "N1f3", false},
    {"4k3/8/8/6N1/8/8/8/4K1N1 w - -", "g5f3", "N5f3", false},
    {THREE_KNIGHTS, "b3d4", "Nb3d4", false},
    {THREE_KNIGHTS, "b5d4", "N5d4", false},
    {THREE_KNIGHTS, "f3d4", "Nfd4", false},
    // Two rooks, by file and by rank, also when one of them captures.
    {"4k3/8/8/8/8/8/4K3/R6R w - -", "a1d1", "Rad1", false},
    {"4k3/8/8/8/8/8/4K3/R6R w - -", "h1d1", "Rhd1", false},
    {"4k3/8/8/R7/8/8/8/R3K3 w - -", "a1a3", "R1a3", false},
    {"4k3/8/8/R7/8/n7/8/R3K3 w - -", "a5a3", "R5xa3", false},
    // No origin where the other piece is of another kind, or pinned to its king.
    {"4k3/8/8/8/8/8/4K3/R2Q4 w - -", "a1c1", "Rc1", false},
    {"4r1k1/8/8/8/8/8/4N3/1N2K3 w - -", "b1c3", "Nc3", false},
    // Pawn captures name the pawn's file; two pawns taking on one square need nothing more.
    {"4k3/8/8/3p4/2P1P3/8/8/4K3 w - -", "c4d5", "cxd5", false},
    {"4k3/8/8/3p4/2P1P3/8/8/4K3 w - -", "e4d5", "exd5", false},
    // En passant, for both sides.
    {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", "exd6", false},
    {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3", "e4d3", "exd3", false},
    // Promotion to each piece, with and without capture, and with check.
    {PROMOTIONS, "e7e8q", "e8=Q", false},
    {PROMOTIONS, "e7e8n", "e8=N", false},
    {PROMOTIONS, "e7e8b", "e8=B", false},
    {PROMOTIONS, "e7e8r", "e8=R", false},
    {PROMOTIONS, "e7d8q", "exd8=Q", false},
    {PROMOTIONS, "e7d8n", "exd8=N", false},
    {PROMOTIONS, "e7d8b", "exd8=B", false},
    {PROMOTIONS, "e7d8r", "exd8=R", false},
    {"8/8/8/8/7k/8/4p3/K7 b - -", "e2e1q", "e1=Q+", false},
    {"8/8/8/8/8/5k2/4p3/3RK3 b - -", "e2d1n", "exd1=N", false},
    // Castling both ways for both sides, and castling with check.
    {CASTLINGS_WHITE, "e1g1", "O-O", false},
    {CASTLINGS_WHITE, "e1c1", "O-O-O", false},
    {CASTLINGS_BLACK, "e8g8", "O-O", false},
    {CASTLINGS_BLACK, "e8c8", "O-O-O", false},
    {"5k2/8/8/8/8/8/8/4K2R w K -", "e1g1", "O-O+", false},
    // Check, mate and stalemate, also with Black to move in a set-up position.
    {"4k3/8/8/8/8/8/8/3QK3 w - -", "d1d7", "Qd7+", false},
    {"rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq g3", "d8h4", "Qh4#", true},
    {"6k1/5ppp/8/8/8/8/8/R5K1 w - -", "a1a8", "Ra8#", true},
    {"k7/8/8/1Q6/8/8/8/7K w - -", "b5b6", "Qb6", true},
    {"6k1/8/8/8/8/8/r4PPP/6K1 b - -", "a2a1", "Ra1#", true},
    // A discovered check, here a double one.
    {"4k3/8/8/8/8/8/4B3/4RK2 w - -", "e2b5", "Bb5+", false},
};

} // namespace

TEST(SanMove, WritesEachMoveAsAlgebraicNotation) {
    for (const SanCase& c : CASES) {
        load_position(std::string(c.fen) + " 0 1");
        generate_moves(1);
        const int16_t index = find_record(sq(c.move), sq(c.move + 2), promotion_of(c.move));
        ASSERT_GE(index, 0) << c.fen << " " << c.move;
        const SanMove san = san_move(index);
        EXPECT_STREQ(san.text, c.san) << c.fen << " " << c.move;
        EXPECT_EQ(san.ends_game, c.ends_game) << c.fen << " " << c.move;
        EXPECT_EQ(san.from, sq(c.move)) << c.fen << " " << c.move;
        EXPECT_EQ(san.to, sq(c.move + 2)) << c.fen << " " << c.move;
    }
}

// The question is asked on the board with the generator, so everything it writes is compared:
// board, counters, every per-ply table and the whole move list. The list is left as a search
// leaves it, every record tried, and the tables hold marks where nothing would write them, so
// a generation or a move that was not undone shows.
TEST(SanMove, LeavesTheGameStateAsItWas) {
    for (const SanCase& c : CASES) {
        load_position(std::string(c.fen) + " 0 1");
        generate_moves(1);
        const int16_t index = find_record(sq(c.move), sq(c.move + 2), promotion_of(c.move));
        ASSERT_GE(index, 0);
        for (int16_t r = first_move[ply]; r < first_move[ply + 1]; ++r)
            move_list[r].score = USED_SCORE;
        for (int p = 0; p <= MAX_PLY; ++p) mobility[p] = static_cast<int16_t>(900 + p);
        for (int p = 1; p <= MAX_PLY; ++p) {
            material[p] = static_cast<int16_t>(700 + p);
            nonpawn_material[p] = static_cast<int16_t>(800 + p);
            ep_target[p] = static_cast<int16_t>(p);
            last_to[p] = static_cast<int16_t>(p);
        }
        first_move[ply + 2] = 999;
        static GameState before;
        before = state;

        san_move(index);
        EXPECT_EQ(state_difference(before, state), "") << c.fen;
        EXPECT_EQ(piece_set_problem(), "") << c.fen;
        EXPECT_EQ(std::memcmp(before.move_list, move_list, sizeof move_list), 0) << c.fen;
        EXPECT_EQ(std::memcmp(before.mobility, mobility, sizeof mobility), 0) << c.fen;
    }
}
