// Square names, their indices, and the printed move text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "commands/move_print.h"
#include "display/graphics.h"
#include "display/message_area.h"
#include "position/notation.h"
#include "position/state.h"
#include "support/game_harness.h"

namespace {

TEST(SquareName, NamesPlayingSquaresAndDashesTheRest) {
    reset_game();
    const struct {
        int16_t square;
        const char* name;
    } cases[] = {
        {21, "A1"}, {28, "H1"}, {35, "E2"}, {64, "D5"}, {91, "A8"},  {98, "H8"}, {0, "--"},
        {20, "--"}, {30, "--"}, {59, "--"}, {99, "--"}, {119, "--"}, {-5, "--"}, {500, "--"},
    };
    for (const auto& c : cases) {
        char out[3] = {'x', 'x', 'x'};
        EXPECT_EQ(square_name(c.square, out), out);
        EXPECT_STREQ(out, c.name) << "square " << c.square;
    }
}

TEST(SquareName, EveryPlayingSquareRoundTrips) {
    reset_game();
    int named = 0;
    for (int16_t square = FIRST_SQUARE; square <= LAST_SQUARE; ++square) {
        char out[3];
        square_name(square, out);
        if (board[square] == OFF_BOARD) {
            EXPECT_STREQ(out, "--");
            continue;
        }
        EXPECT_EQ(parse_square(out), square) << out;
        ++named;
    }
    EXPECT_EQ(named, 64);
}

TEST(ParseSquare, AcceptsOnlyUpperCaseFileThenRank) {
    const struct {
        const char* text;
        int16_t square;
    } cases[] = {
        {"A1", 21}, {"H8", 98}, {"E2E4", 35}, {"E2", 35}, {"D7X", 84},
        {"I1", 0},  {"A9", 0},  {"A0", 0},    {"a1", 0},  {"1A", 0},
        {"", 0},    {"A", 0},   {"@1", 0},    {" A1", 0}, {".E2", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_square(c.text), c.square) << '"' << c.text << '"';
}

TEST(ParseCoordinateSquare, AcceptsOnlyLowerCaseFileThenRank) {
    const struct {
        const char* text;
        int16_t square;
    } cases[] = {
        {"a1", 21}, {"h8", 98}, {"e2e4", 35}, {"d7q", 84}, {"A1", 0}, {"i1", 0},
        {"a9", 0},  {"a0", 0},  {"1a", 0},    {"", 0},     {"a", 0},  {"`1", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_coordinate_square(c.text), c.square) << '"' << c.text << '"';
}

// Prints one hand-made record with the given piece on its origin square and gives what was
// drawn on the message line.
std::string printed(int16_t piece, Move move, std::string* buffer_after = nullptr) {
    GameRun run = run_game("", [&] {
        for (int16_t sq = FIRST_SQUARE; sq <= LAST_SQUARE; ++sq)
            if (board[sq] != OFF_BOARD) board[sq] = 0;
        board[move.from] = piece;
        move_list[7] = move;
        moveto(1, message_y);
        setcolor(WHITE);
        print_move(7);
        if (buffer_after != nullptr) *buffer_after = message_buffer;
    });
    return run.transcript;
}

TEST(PrintMove, WritesEachFormOfMove) {
    // from, to, captured, promotion, castling, ep_square, score
    const struct {
        int16_t piece;
        Move move;
        const char* text;
    } cases[] = {
        {PAWN, {35, 55, 0, 0, 0, 45, 0}, "pE2-E4 "},
        {KNIGHT, {27, 46, 0, 0, 0, 0, 0}, "JG1-F3 "},
        {QUEEN, {24, 68, PAWN, 0, 0, 0, 0}, "DD1xH5 "},
        {PAWN, {65, 74, PAWN, 0, 0, 64, 0}, "pE5xD6 "}, // en passant onto an empty square
        {KING, {25, 27, 0, 0, 1, 0, 0}, "KE1-G1 "},
        {-KING, {95, 93, 0, 0, 2, 0, 0}, "KE8-C8 "},
        {PAWN, {82, 91, ROOK, QUEEN, 0, 0, 0}, "pB7xA8D "},
        {PAWN, {85, 95, 0, KNIGHT, 0, 0, 0}, "pE7-E8J "},
        {-ROOK, {91, 21, BISHOP, 0, 0, 0, 0}, "VA8xA1 "},
        {-BISHOP, {93, 66, 0, 0, 0, 0, 0}, "SC8-F5 "},
    };
    for (const auto& c : cases) EXPECT_EQ(printed(c.piece, c.move), c.text);
}

TEST(PrintMove, LeavesTheLastFormattedPieceInTheBuffer) {
    std::string buffer;
    printed(PAWN, {35, 55, 0, 0, 0, 45, 0}, &buffer);
    EXPECT_EQ(buffer, "E4");
    printed(PAWN, {85, 95, 0, BISHOP, 0, 0, 0}, &buffer);
    EXPECT_EQ(buffer, "S");
}

TEST(PrintMove, EndsNoLine) {
    GameRun run = run_game("", [] {
        move_list[0] = {35, 55, 0, 0, 0, 45, 0};
        move_list[1] = {27, 46, 0, 0, 0, 0, 0};
        moveto(1, message_y);
        print_move(0);
        print_move(1);
        new_line();
    });
    EXPECT_EQ(run.transcript, "pE2-E4 JG1-F3 \n");
}

} // namespace
