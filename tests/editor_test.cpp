// The position editor (PB) as the user drives it at the prompt: clearing, piece entries, the
// king check, the side to move, en passant and castling rights.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "position/state.h"
#include "support/game_harness.h"
#include "support/golden.h"

namespace {

// Runs PB at the prompt, then the keys; the game state is left as the dialogue made it. Keys of
// four characters end an entry by themselves, shorter ones need the "\n" (Enter).
GameRun edit(const std::string& keys) { return run_command_loop("PB\n" + keys); }

// The editor with a cleared board, only the two kings placed, and these further keys.
const std::string KINGS_ONLY = "A\nKE1\n\nKE8\n\n";

int count_of(const std::vector<std::string>& lines, const std::string& line) {
    int n = 0;
    for (const auto& l : lines) n += (l == line);
    return n;
}

std::vector<int16_t> playing_squares() {
    std::vector<int16_t> squares;
    for (int16_t sq = FIRST_SQUARE; sq <= LAST_SQUARE; ++sq)
        if (board[sq] != OFF_BOARD) squares.push_back(board[sq]);
    return squares;
}

TEST(Editor, TwoKingsOnAClearedBoard) {
    GameRun run = edit(KINGS_ONLY + "B\nN\nZU\n");
    EXPECT_EQ(run.status, 0);
    expect_golden(run.transcript, "commands/editor_two_kings.txt");
    EXPECT_EQ(side, WHITE_SIDE);
    EXPECT_EQ(ply, 0);
    EXPECT_EQ(material[0], 0);
    EXPECT_EQ(nonpawn_material[0], 0);
    EXPECT_EQ(white_king_sq, SQ_E1);
    EXPECT_EQ(black_king_sq, SQ_E8);
    int pieces = 0;
    for (int16_t piece : playing_squares()) pieces += (piece != 0);
    EXPECT_EQ(pieces, 2);
    // After the editor there is nothing to take back.
    const auto lines = lines_of(run.transcript);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], "Zadej tah:ZU");
    EXPECT_EQ(lines[lines.size() - 2], "Nemohu nic vratit");
}

TEST(Editor, ExampleEntriesOnTheStartingPosition) {
    // Without clearing: a white queen onto h4, a white pawn onto f7 over the black one, e2
    // emptied, the king put back on e1; black enters nothing.
    GameRun run = edit("N\nDh4\npF7\n.e2\nKe1\n\n\nC\nN\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(board[58], QUEEN);
    EXPECT_EQ(board[86], PAWN);
    EXPECT_EQ(board[35], 0);
    EXPECT_EQ(board[SQ_E1], KING);
    EXPECT_EQ(board[SQ_D1], QUEEN); // what was not entered stays
    EXPECT_EQ(side, BLACK_SIDE);
    // White: the start's material plus a queen and a pawn (f7's black pawn gone); seen from
    // Black, who is to move.
    EXPECT_EQ(material[0], -(900 + 100 + 100 - 100));
    EXPECT_EQ(nonpawn_material[0], 2 * 3250 + 900);
    EXPECT_EQ(count_of(lines_of(run.transcript), "Blbost"), 0);
}

TEST(Editor, BlackEntriesPlaceBlackPiecesAndClearSquares) {
    // A black rook onto a1, and e1 cleared in the black loop: White is left without a king, and
    // the dialogue goes back to the clear question with the board as it stands.
    GameRun run = edit("A\nKe1\n\nKe8\nVa1\n.e1\n\n");
    const auto lines = lines_of(run.transcript);
    EXPECT_EQ(count_of(lines, "Spatne postaveni, kazda strana musi mit krale"), 1);
    EXPECT_EQ(lines.back(), "Smazat sachovnici? (A/N)");
    EXPECT_EQ(board[SQ_A1], -ROOK);
    EXPECT_EQ(board[SQ_E1], 0);
    EXPECT_EQ(board[SQ_E8], -KING);
}

TEST(Editor, NonsenseEntriesChangeNothing) {
    // Four-character entries end by themselves; the rest need Enter.
    const char* entries[] = {"pE1\n", "pE8\n", "pa1\n", "Xe4\n", "Ki9\n", "K\n",   "KE\n",
                             "Ke0\n", "KI1\n", "1E4\n", "e4\n",  "D44\n", "DEE\n", "-e4\n"};
    for (const char* entry : entries) {
        reset_game();
        const std::vector<int16_t> before = playing_squares();
        GameRun run = edit(std::string("N\n") + entry + "\n\nB\nN\n");
        const auto lines = lines_of(run.transcript);
        EXPECT_EQ(count_of(lines, "Blbost"), 1) << entry;
        EXPECT_EQ(playing_squares(), before) << entry;
    }
}

TEST(Editor, FourthCharacterOfAnEntryIsIgnored) {
    // KE1Q ends at its fourth key; the next Enter ends the white entries.
    GameRun run = edit("A\nKE1Q\nKe8\n\nB\nN\n");
    EXPECT_EQ(board[SQ_E1], KING);
    EXPECT_EQ(board[SQ_E8], -KING);
    EXPECT_EQ(count_of(lines_of(run.transcript), "Blbost"), 0);
    EXPECT_EQ(side, WHITE_SIDE);
}

TEST(Editor, OnlyTheSingleLetterAnswersCount) {
    // ANO to the clear question keeps the board.
    GameRun keep = edit("ANO\n\n\nB\nN\n");
    EXPECT_EQ(board[35], PAWN);
    EXPECT_EQ(board[SQ_D8], -QUEEN);

    // The side question repeats until it gets exactly B or C.
    GameRun side_run = edit("N\n\n\nX\nBC\n\nC\nN\n");
    EXPECT_EQ(count_of(lines_of(side_run.transcript), "Na tahu (B/C): C"), 1);
    const auto lines = lines_of(side_run.transcript);
    int asked = 0;
    for (const auto& l : lines) asked += (l.rfind("Na tahu (B/C): ", 0) == 0);
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(side, BLACK_SIDE);
}

TEST(Editor, CastlingAnswers) {
    // Answers to the four questions, black 0-0, black 0-0-0, white 0-0, white 0-0-0; only N denies.
    const struct {
        const char* answers;
        int16_t h8, a8, h1, a1;
    } cases[] = {
        {"N\nN\nN\nN\n", 1, 1, 1, 1},
        {"A\nA\nA\nA\n", 0, 0, 0, 0},
        {"NE\nN\n\nX\n", 0, 1, 0, 0},
        {"\nA\nN\nnE\n", 0, 0, 1, 0},
    };
    for (const auto& c : cases) {
        reset_game();
        edit(std::string("N\n\n\nB\nA\n\n") + c.answers);
        EXPECT_EQ(touch_count[SQ_H8], c.h8) << c.answers;
        EXPECT_EQ(touch_count[SQ_A8], c.a8) << c.answers;
        EXPECT_EQ(touch_count[SQ_H1], c.h1) << c.answers;
        EXPECT_EQ(touch_count[SQ_A1], c.a1) << c.answers;
        EXPECT_EQ(touch_count[SQ_E1], 0);
        EXPECT_EQ(touch_count[SQ_E8], 0);
        EXPECT_EQ(touch_count[35], 1); // every other square counts as moved
        EXPECT_EQ(touch_count[SQ_B1], 1);
    }
}

TEST(Editor, WithoutRightsQuestionsAllCastlingStaysAndNoTarget) {
    edit("N\n\n\nB\nN\n");
    for (int16_t sq : {SQ_E1, SQ_A1, SQ_H1, SQ_E8, SQ_A8, SQ_H8}) EXPECT_EQ(touch_count[sq], 0);
    EXPECT_EQ(touch_count[SQ_D1], 1);
    EXPECT_EQ(ep_target[0], 0);
}

TEST(Editor, EnPassantFileOnlyWhereADoubleStepCouldHaveBeenMade) {
    // Kings on e1 and e8 plus the pieces below; the answer to "EnPassant linie: ".
    const struct {
        const char* pieces_white;
        const char* pieces_black;
        const char* side_answer;
        const char* file;
        int16_t target;
        bool nonsense;
    } cases[] = {
        {"", "pE5\n", "B", "E", 75, false},    // black pawn passed e6: target e6
        {"pE4\n", "", "C", "E", 45, false},    // white pawn passed e3: target e3
        {"pA4\n", "", "C", "A4", 41, false},   // only the first character counts
        {"", "pH5\n", "B", "h", 78, false},    // typed in lower case
        {"", "", "B", "E", 0, true},           // no pawn in front of the target
        {"pE4\n", "", "B", "E", 0, true},      // the pawn is there, but White is to move
        {"", "pE5\n", "C", "E", 0, true},      // Black to move: the target would be e3
        {"", "pE5\nJE6\n", "B", "E", 0, true}, // target square occupied
        {"", "pE5\npE7\n", "B", "E", 0, true}, // the pawn's start square occupied
        {"pE5\n", "", "B", "E", 0, true},      // own pawn in front of the target
        {"", "pE5\n", "B", "", 0, false},      // no file: no target, no complaint
        {"", "pE5\n", "B", "X", 0, false},     {"", "pE5\n", "B", "5", 0, false},
    };
    for (const auto& c : cases) {
        reset_game();
        GameRun run = edit(std::string("A\nKe1\n") + c.pieces_white + "\nKe8\n" + c.pieces_black +
                           "\n" + c.side_answer + "\nA\n" + c.file + "\n\n\n\n\n");
        const auto lines = lines_of(run.transcript);
        const std::string where =
            std::string(c.pieces_white) + "/" + c.pieces_black + " " + c.side_answer + " " + c.file;
        EXPECT_EQ(ep_target[0], c.target) << where;
        EXPECT_EQ(count_of(lines, "Blbost"), c.nonsense ? 1 : 0) << where;
    }
}

TEST(Editor, SecondWhiteKingIsRefusedUntilRemoved) {
    GameRun run = edit("N\nKd4\n\n\n"
                       "N\n.d4\n\n\nB\nN\n");
    const auto lines = lines_of(run.transcript);
    EXPECT_EQ(count_of(lines, "Spatne postaveni, kazda strana musi mit krale"), 1);
    EXPECT_EQ(count_of(lines, "Smazat sachovnici? (A/N)N"), 2);
    EXPECT_EQ(board[54], 0);
    EXPECT_EQ(white_king_sq, SQ_E1);
    EXPECT_EQ(side, WHITE_SIDE);

    // Right after the refusal the board still holds both white kings.
    GameRun stopped = edit("N\nKd4\n\n\n");
    EXPECT_EQ(board[54], KING);
    EXPECT_EQ(board[SQ_E1], KING);
    EXPECT_EQ(lines_of(stopped.transcript).back(), "Smazat sachovnici? (A/N)");
}

TEST(Editor, DialogueWithRefusalsAndRights) {
    GameRun run = edit("A\nKe1\nVh1\npE1\n\nKe8\nKe7\n\nA\nKe1\nVh1\nVa1\n\nKe8\npd5\n\n"
                       "X\nB\nA\nd\nN\nNE\n\nN\n");
    expect_golden(run.transcript, "commands/editor_dialogue.txt");
    EXPECT_EQ(ep_target[0], 74);
    EXPECT_EQ(touch_count[SQ_H8], 1);
    EXPECT_EQ(touch_count[SQ_A8], 0);
    EXPECT_EQ(touch_count[SQ_H1], 0);
    EXPECT_EQ(touch_count[SQ_A1], 1);
    EXPECT_EQ(material[0], 1000 - 100);
    EXPECT_EQ(nonpawn_material[0], 1000);
}

} // namespace
