// The FEN reader: what a loaded position looks like in the game state, and the refusals, each
// naming its field and leaving the state untouched.
#include <gtest/gtest.h>

#include <cstring>

#include "position/fen.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "support/position_setup.h"

// Checks the FEN code in both directions against the global game state. Refused strings must leave
// that state as it was, while accepted ones are compared with the board, counters, material and
// en-passant square they should produce. Strings loaded by load_fen or load_position are also
// written back by write_fen, directly or after a generated move is made. Because the state is
// shared, a test must load its own position before it generates, makes or writes anything.
constexpr const char* START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

TEST(LoadFen, TheStartingPositionMatchesANewGame) {
    new_game();
    int16_t expected[120];
    std::memcpy(expected, board, sizeof expected);
    // Without this wipe the board left by new_game would satisfy the comparison below even if
    // load_fen placed no pieces.
    std::memset(board, 0, sizeof board);
    has_castled[1] = 1;
    // A pending move: the loaded position must be the root again.
    ply = 1;
    first_move[0] = 7;

    // The old text must be gone after a successful load, so a caller can reuse one string.
    std::string error = "stale";
    ASSERT_TRUE(load_fen(START_FEN, error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(std::memcmp(board, expected, sizeof expected), 0);
    EXPECT_EQ(side, WHITE_SIDE);
    EXPECT_EQ(ply, 0);
    EXPECT_EQ(first_move[0], 0);
    EXPECT_EQ(white_king_sq, SQ_E1);
    EXPECT_EQ(black_king_sq, SQ_E8);
    EXPECT_EQ(material[0], 0);
    // Both sides are added here, unlike material, which is a balance: two queens at 900 and four
    // rooks at 500 give 3800, the minor pieces the other 2700.
    EXPECT_EQ(nonpawn_material[0], 6500);
    EXPECT_EQ(ep_target[0], 0);
    EXPECT_EQ(has_castled[0], 0);
    EXPECT_EQ(has_castled[1], 0);
}

namespace {

// Expected touch_count values per square: 0 means the piece still counts as unmoved, 1 that it has
// moved.
struct CastlingRights {
    const char* field;
    int16_t a1, e1, h1, a8, e8, h8;
};

// A missing right is marked on the rook's square alone. With "Kq" the a1 and h8 rooks read 1, and
// even with "-" both kings stay at 0.
const CastlingRights CASTLING_RIGHTS[] = {
    {"KQkq", 0, 0, 0, 0, 0, 0},
    {"Kq", 1, 0, 0, 0, 0, 1},
    {"Qk", 0, 0, 1, 1, 0, 0},
    {"-", 1, 0, 1, 1, 0, 1},
};

} // namespace

TEST(LoadFen, CastlingRightsBecomeSquareCounters) {
    for (const CastlingRights& c : CASTLING_RIGHTS) {
        load_position(std::string("r3k2r/8/8/8/8/8/8/R3K2R w ") + c.field + " -");
        EXPECT_EQ(touch_count[SQ_A1], c.a1) << c.field;
        EXPECT_EQ(touch_count[SQ_E1], c.e1) << c.field;
        EXPECT_EQ(touch_count[SQ_H1], c.h1) << c.field;
        EXPECT_EQ(touch_count[SQ_A8], c.a8) << c.field;
        EXPECT_EQ(touch_count[SQ_E8], c.e8) << c.field;
        EXPECT_EQ(touch_count[SQ_H8], c.h8) << c.field;
        // Every other square counts as moved, as after the position editor.
        EXPECT_EQ(touch_count[SQ_B1], 1);
        EXPECT_EQ(touch_count[sq("d4")], 1);
        EXPECT_EQ(touch_count[SQ_G8], 1);
    }
}

TEST(LoadFen, MaterialFromTheSideToMovesViewAndTheEnPassantTarget) {
    load_position("4k3/8/8/3pP3/8/8/8/Q3K3 w - d6");
    // The pawns cancel out, leaving White's queen at 900.
    EXPECT_EQ(material[0], 900);
    EXPECT_EQ(nonpawn_material[0], 900);
    EXPECT_EQ(ep_target[0], sq("d6"));

    load_position("4k3/8/8/8/1pP5/8/8/Q3K2r b - c3");
    // Black is to move, so its rook counts for it and White's queen against it: 500 - 900 = -400.
    // The sum without pawns is still 500 + 900.
    EXPECT_EQ(material[0], 500 - 900);
    EXPECT_EQ(nonpawn_material[0], 1400);
    EXPECT_EQ(ep_target[0], sq("c3"));
    EXPECT_EQ(black_king_sq, SQ_E8);
    EXPECT_EQ(white_king_sq, SQ_E1);
    EXPECT_EQ(consistency_problem(), "");
}

TEST(LoadFen, TheSixFieldFormAndSpacing) {
    std::string error;
    EXPECT_TRUE(load_fen(std::string(START_FEN) + " 0 1", error)) << error;
    // Leading, trailing and repeated spaces separate fields without creating empty ones, so this
    // still counts as six.
    EXPECT_TRUE(load_fen("  4k3/8/8/8/8/8/8/4K3   b  -  -  12  40 ", error)) << error;
    EXPECT_EQ(side, BLACK_SIDE);
}

TEST(LoadFen, CastlingFollowsTheRightsInTheGenerator) {
    // Only Black's queen side is allowed, whatever else stands at home.
    load_position("r3k2r/8/8/8/8/8/8/R3K2R b q -");
    generate_moves(1);
    EXPECT_GE(find_record(SQ_E8, SQ_C8), 0);
    // The h8 rook is at home and f8 and g8 are empty, so only the missing right can rule this move
    // out.
    EXPECT_EQ(find_record(SQ_E8, SQ_G8), -1);
    load_position("r3k2r/8/8/8/8/8/8/R3K2R w q -");
    generate_moves(1);
    EXPECT_EQ(find_record(SQ_E1, SQ_C1), -1);
    EXPECT_EQ(find_record(SQ_E1, SQ_G1), -1);
}

namespace {

struct BadFen {
    const char* fen;
    const char* field; // the message starts with it
};

// Rows follow the order of the fields. Only four or six fields pass, so five are refused. An
// en-passant target must be empty, with the enemy pawn just beyond it and that pawn's starting
// square empty: for d6, a black pawn on d5 and nothing on d6 or d7.
const BadFen BAD_FENS[] = {
    {"", "fields"},
    {"4k3/8/8/8/8/8/8/4K3 w -", "fields"},
    {"4k3/8/8/8/8/8/8/4K3 w - - 0", "fields"},
    {"4k3/8/8/8/8/8/8/4K3 w - - 0 1 x", "fields"},
    {"4k3/8/8/8/8/8/8/4X3 w - -", "placement"},
    {"4k3/8/8/8/8/8/8/4K4 w - -", "placement"},
    {"4k3/8/8/8/8/8/8/4K2 w - -", "placement"},
    {"4k3/8/8/8/8/8/4K3 w - -", "placement"},
    {"4k3/8/8/8/8/8/8/8/4K3 w - -", "placement"},
    {"4k3/8/8/8/8/8/8/4K3/ w - -", "placement"},
    {"4k3/8/8/8/8/8/8/4K2KK w - -", "placement"},
    {"4k3/8/8/8/8/8/8/3KK3 w - -", "placement"},
    {"8/8/8/8/8/8/8/4K3 w - -", "placement"},
    {"4k2P/8/8/8/8/8/8/4K3 w - -", "placement"},
    {"4k3/8/8/8/8/8/8/p3K3 w - -", "placement"},
    {"4k3/8/8/8/8/8/8/4K3 x - -", "side to move"},
    {"4k3/8/8/8/8/8/8/4K3 W - -", "side to move"},
    {"4k3/8/8/8/8/8/8/R3K2R w X -", "castling"},
    {"4k3/8/8/8/8/8/8/R3K2R w KK -", "castling"},
    {"4k3/8/8/8/8/8/8/R3K3 w K -", "castling"},
    {"4k3/8/8/8/8/8/8/R3K2R w KQk -", "castling"},
    {"4k3/8/8/8/8/8/8/R4K1R w K -", "castling"},
    {"4k3/8/8/8/8/8/8/4K3 w - e", "en passant"},
    {"4k3/8/8/8/8/8/8/4K3 w - i6", "en passant"},
    {"4k3/8/8/3pP3/8/8/8/4K3 w - d3", "en passant"},
    {"4k3/8/8/3pP3/8/8/8/4K3 b - d6", "en passant"},
    {"4k3/8/8/4P3/8/8/8/4K3 w - d6", "en passant"},
    {"4k3/3p4/8/3pP3/8/8/8/4K3 w - d6", "en passant"},
    {"4k3/8/3n4/3pP3/8/8/8/4K3 w - d6", "en passant"},
    {"4k3/8/8/3PP3/8/8/8/4K3 w - d6", "en passant"},
    {"4k3/8/8/8/8/8/8/4K3 w - - x 1", "halfmove clock"},
    {"4k3/8/8/8/8/8/8/4K3 w - - 0 -1", "fullmove number"},
};

} // namespace

TEST(LoadFen, RefusalsNameTheFieldAndChangeNothing) {
    for (const BadFen& c : BAD_FENS) {
        // Mixed rights and Black to move make the baseline differ from most of the bad strings, so
        // a half-finished load would show.
        load_position("r3k2r/8/8/8/8/8/8/R3K2R b Kq -");
        const GameState before = state;
        const int16_t material_before = material[0];
        std::string error;
        EXPECT_FALSE(load_fen(c.fen, error)) << c.fen;
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(error.rfind(std::string(c.field) + ": ", 0), 0u) << c.fen << " gave: " << error;
        EXPECT_EQ(position_difference(before, state), "") << c.fen;
        EXPECT_EQ(material[0], material_before) << c.fen;
        EXPECT_EQ(ep_target[0], 0) << c.fen;
    }
}

// What the reader accepts the writer gives back, counters aside: the game keeps none, so they
// are always 0 1.
TEST(WriteFen, WritesBackWhatWasLoaded) {
    // All six fields are spelled out because the output is compared character for character.
    const char* const fens[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/8/8/8/8/8/8/R3K2R b Kq - 0 1",
        "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1",
        "4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1",
        "2n1k2r/PP6/r7/8/r7/8/pp3P2/2N1K2R b Kk - 0 1",
        "7k/8/8/8/8/8/8/K7 w - - 0 1",
    };
    for (const char* fen : fens) {
        load_position(fen);
        char out[FEN_SIZE];
        // The writer returns the buffer it was given, so a call can stand directly inside a
        // comparison.
        EXPECT_EQ(write_fen(out), out);
        EXPECT_STREQ(out, fen);
    }
}

// Castling rights follow the moves made: a king's move ends both, a rook's move its own; a
// double step leaves its en-passant square for the position after it.
TEST(WriteFen, RightsAndEnPassantAfterMoves) {
    // In the second case the rook's capture on h1 costs both sides a right: Black loses k because
    // its rook left h8, White loses K because its rook is gone, so KQkq becomes Qq. The third
    // records e3 although no black pawn could capture there.
    const struct {
        const char* fen;
        const char* move;
        const char* after;
    } cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1e2", "r3k2r/8/8/8/8/8/4K3/R6R b kq - 0 1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "h8h1", "r3k3/8/8/8/8/8/8/R3K2r w Qq - 0 1"},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "e2e4", "4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1"},
    };
    for (const auto& c : cases) {
        load_position(c.fen);
        generate_moves(1);
        // The move text is split by offset: "e1e2" gives e1 at the start and e2 two characters on.
        const int16_t index = find_record(sq(c.move), sq(c.move + 2));
        // A move that was not generated gives -1, which must not reach make_move as an index.
        ASSERT_GE(index, 0) << c.move;
        make_move(index);
        char out[FEN_SIZE];
        EXPECT_STREQ(write_fen(out), c.after) << c.fen << " " << c.move;
    }
}
