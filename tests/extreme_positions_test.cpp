// Positions with far more material than a game can have, as the position editor and a FEN
// allow: the material sums hold their true values, the evaluation stays below the values that
// mean a mate, so no report is impossible; the UCI mode's search never reaches the
// move list's overflow, which would end the program in the middle of a session.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "display/message_area.h"
#include "platform/platform_factories.h"
#include "position/fen.h"
#include "position/state.h"
#include "search/root_search.h"
#include "search/score.h"
#include "search/search.h"
#include "support/game_check.h"
#include "support/game_harness.h"
#include "support/uci_engine.h"

namespace {

// The editor's keys for White's king on a1 and `queens` white queens from a2 on, rank by rank,
// against a black king on h8 walled in by g7, h7 and a bishop on g8.
std::string queens_position(int queens, const char* side_to_move) {
    std::string keys = "PB\nA\nKa1\n";
    const std::string order = "2345";
    int placed = 0;
    for (char rank : order)
        for (char file = 'a'; file <= 'h' && placed < queens; ++file, ++placed)
            keys += std::string("D") + file + rank + "\n";
    for (char file = 'b'; file <= 'h' && placed < queens; ++file, ++placed)
        keys += std::string("D") + file + "1\n";
    return keys + "\nKh8\npg7\nph7\nSg8\n\n" + side_to_move + "\nN\n";
}

int number_after(const std::string& text, const std::string& label) {
    const size_t at = text.find(label);
    return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + label.size());
}

// 16 pieces a side, 15 queens each: the lists of a search six plies deep outgrow the move list.
constexpr const char* QUEENS_FEN = "qqqqqqqk/qqqqqqqq/8/8/8/8/QQQQQQQQ/KQQQQQQQ w - -";
// Eight queens each: at depth 5 the lists come near the end of the move list, but fit.
constexpr const char* EIGHT_QUEENS_FEN = "qqqq1k2/qqqq4/8/8/8/8/QQQQ4/QQQQ1K2 w - -";

struct Searched {
    int status;    // the status the program ended with, -1 when the search returned
    int64_t nodes; // node_count
};

// think() on the position at `depth`, on a scripted platform.
Searched search_position(const char* fen, int16_t depth, bool guarded) {
    clear_per_ply_tables(); // the evaluation reads the mobility an earlier search left
    const GameRun run = run_game("", [&] {
        std::string error;
        ASSERT_TRUE(load_fen(fen, error)) << error;
        search_depth = depth;
        guard_move_list = guarded;
        think(ThinkHooks{});
    });
    guard_move_list = false;
    return {run.status, node_count};
}

} // namespace

// 39 queens are more than 16 bits of material hold: the panel and BE once read -30961 and
// -31777 here. The sums are true, seen from the side to move, and the assessment is the
// largest value below the mates'.
TEST(ExtremePositions, ThirtyNineQueensShowTheirTrueMaterialOnThePanelAndAPositiveAssessment) {
    const int white = 39 * 900, black = 350 + 2 * 100;
    for (const char* to_move : {"B", "C"}) {
        const int sign = to_move[0] == 'B' ? 1 : -1;
        run_command_loop(queens_position(39, to_move));
        EXPECT_EQ(std::string(message_buffer),
                  "Bilance materialu = " + std::to_string(sign * (white - black)))
            << to_move << " to move";
        EXPECT_EQ(nonpawn_material[0], white + 350);
        const GameRun run = run_command_loop(queens_position(39, to_move) + "BE\n");
        EXPECT_EQ(number_after(run.transcript, "Oceneni pozice: "), sign * EVAL_LIMIT) << to_move;
    }
}

// 37 queens and more wrapped the 16-bit material round; unbounded, the evaluation read as a
// mate and the computer announced "HROZI MAT NA -162 TAH(U)" for a pawn move.
TEST(ExtremePositions, MaterialBeyondSixteenBitsGivesNoImpossibleReport) {
    for (int queens = 36; queens <= 40; ++queens) {
        for (const char* to_move : {"B", "C"}) {
            const GameRun run =
                run_command_loop(queens_position(queens, to_move) + "BE\nTI\n1\nSP\n");
            const std::string what = std::to_string(queens) + " queens, " + to_move + " to move";
            EXPECT_EQ(run.transcript.find("MAT NA -"), std::string::npos) << what;
            const int assessed = number_after(run.transcript, "Oceneni pozice: ");
            EXPECT_LE(std::abs(assessed), 31978) << what << ": a value in the mates' range";
            const size_t played = run.transcript.find("Pocitac zahral: ");
            ASSERT_NE(played, std::string::npos) << what;
            const int value = number_after(run.transcript.substr(played), "Hodnota=");
            EXPECT_GT(value, -31999) << what;
            EXPECT_LE(value, 31998) << what;
            // A value from the mates' range only for a real mate in one, which White has here.
            if (value > 31978) {
                EXPECT_EQ(value, 31998) << what;
            }
        }
    }
}

// Unguarded, as the game searches, the queens overflow the list at depth 6 and the program ends
// through its overflow message; with the UCI mode's guard the search ends normally. Where the
// moves still fit, the guard changes nothing.
TEST(ExtremePositions, TheGuardedSearchNeverOverflowsTheMoveListAndIsTheGamesWhereItFits) {
    EXPECT_EQ(search_position(QUEENS_FEN, 6, false).status, 0)
        << "the position no longer overflows the list";
    EXPECT_EQ(search_position(QUEENS_FEN, 6, true).status, -1);

    const Searched game = search_position(EIGHT_QUEENS_FEN, 5, false);
    const Searched guarded = search_position(EIGHT_QUEENS_FEN, 5, true);
    EXPECT_EQ(game.status, -1);
    EXPECT_EQ(guarded.status, -1);
    EXPECT_EQ(guarded.nodes, game.nodes);
}

TEST(ExtremePositions, TheUciModeRefusesMoreThanSixteenPiecesASideAndSearchesTheRest) {
    UciEngine engine;
    ASSERT_TRUE(engine.started());
    engine.send("position fen qqqqqqqk/qqqqqqqq/q7/8/8/8/QQQQQQQQ/KQQQQQQQ w - -");
    EXPECT_EQ(engine.line(10000),
              "info string bad FEN (more than 16 pieces of one side); the position is unchanged");
    engine.send(std::string("position fen ") + QUEENS_FEN);
    engine.send("go depth 6");
    std::string out;
    for (const std::string& l : engine.until("bestmove", 120000)) out += l + "\n";
    EXPECT_NE(out.find("info depth 6 "), std::string::npos) << out;
    EXPECT_NE(out.find("bestmove "), std::string::npos) << out;
    engine.send("quit");
    EXPECT_EQ(engine.wait_exit(10000), 0);
}
