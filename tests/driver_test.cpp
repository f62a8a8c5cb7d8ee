// The computer's move: a whole game's reports against a golden transcript, mate announcements,
// mate and stalemate with no legal move, the illegal starting position, the interruption by a
// key, and the root search's stop paths that the tools rely on.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "commands/computer_move.h"
#include "display/graphics.h"
#include "display/message_area.h"
#include "position/fen.h"
#include "position/movegen.h"
#include "position/state.h"
#include "search/root_search.h"
#include "search/search.h"
#include "support/game_harness.h"
#include "support/golden.h"
#include "support/position_setup.h"
#include "support/program_runner.h"

namespace {

// The clock is the only thing in a report that differs from run to run: "Cas=2sek,Pozic/sek=41"
// becomes "Cas=*sek,Pozic/sek=*".
std::string without_times(std::string text) {
    const auto blank_number = [&](size_t at) {
        size_t end = at;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        text.replace(at, end - at, "*");
    };
    for (size_t at = text.find("Cas="); at != std::string::npos; at = text.find("Cas=", at + 1)) {
        blank_number(at + 4);
        const size_t speed = text.find("Pozic/sek=", at);
        if (speed != std::string::npos) blank_number(speed + 10);
    }
    return text;
}

// The computer to move in a position, at a depth, with the keys a user typed ahead.
GameRun computer_to_move(const std::string& fen, int16_t depth, const std::string& keys = "") {
    return run_game(keys, [&] {
        std::string error;
        ASSERT_TRUE(load_fen(fen, error)) << error;
        search_depth = depth;
        moveto(1, message_y); // where the prompt left the current position
        computer_move();
    });
}

// The position at a depth setting, with fresh learning tables and mobility.
void load(const std::string& fen, int16_t depth) {
    new_game();
    load_position(fen);
    std::memset(killer_moves, 0, sizeof killer_moves);
    std::memset(pv_table, 0, sizeof pv_table);
    std::memset(mobility, 0, sizeof mobility);
    search_depth = depth;
}

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
constexpr const char* WALLED_IN_CHECK =
    "RRRRRRRR/PPPPPPPP/PPPPPPPP/PPPPPPPP/PPPPPPPP/PPPPPPPP/PPnPPPPk/KRBRRRRB w - -";
constexpr const char* WALLED_IN =
    "RRRRRRRR/PPPPPPPP/PPPPPPPP/PPPPPPPP/PPPPPPPP/PPPPPPPP/PPPPPPPk/KRRRRRRB w - -";

} // namespace

TEST(ComputerMove, GameAtDepthThreeMatchesTheGoldenTranscript) {
    // The real program, headless: depth 3, two moves of the user, each answered.
    const ProgramResult r = run_program({"--headless"}, "TI\n3\ne2e4g1f3EN\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const size_t first_prompt = r.out.find("Zadej tah:");
    ASSERT_NE(first_prompt, std::string::npos) << r.out;
    expect_golden(without_times(r.out.substr(first_prompt)), "search/game_depth3.txt");
}

TEST(ComputerMove, PlaysAMateInOneAndAnnouncesIt) {
    const GameRun run = computer_to_move("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - -", 2);
    const auto lines = lines_of(run.transcript);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3].rfind("Pocitac zahral: VD1-D8  Hodnota=31998,Pozic=", 0), 0u)
        << run.transcript;
    EXPECT_EQ(lines[lines.size() - 2], "");
    EXPECT_EQ(lines.back(), "MAT");
    EXPECT_EQ(ply, 1);
    EXPECT_EQ(board[SQ_D8], ROOK);
}

TEST(ComputerMove, AnnouncesMatesWithinReachOnly) {
    struct Case {
        int16_t value;
        const char* text;
    } cases[] = {
        {31998, "\nMAT\n"},                   // the move mates
        {31996, "\nHROZI MAT NA 1 TAH(U)\n"}, // mate at ply 3
        {31994, "\nHROZI MAT NA 2 TAH(U)\n"},
        {31990, "\nHROZI MAT NA 4 TAH(U)\n"},
        {31988, ""},                           // mate at ply 11: too far
        {-31997, "\nHROZI MAT NA 1 TAH(U)\n"}, // the computer mated at ply 2
        {-31990, "\nHROZI MAT NA 4 TAH(U)\n"},
        {-31989, ""}, // mated at ply 10
        {0, ""},
    };
    for (const Case& c : cases) {
        const GameRun run = run_game("", [&] {
            moveto(1, message_y);
            announce_mate(c.value);
        });
        EXPECT_EQ(run.transcript, c.text) << c.value;
    }
}

TEST(ComputerMove, WithoutALegalMoveDeclaresMateOrStalemate) {
    struct Case {
        const char* what;
        const char* fen;
        const char* verdict;
        bool searched; // false: not a single move to search
    } cases[] = {
        {"mated", "7k/6Q1/6K1/8/8/8/8/8 b - -", "GRATULUJI. MAT!", true},
        {"stalemated", "7k/5Q2/6K1/8/8/8/8/8 b - -", "PAT!", true},
        {"no move, in check", WALLED_IN_CHECK, "GRATULUJI. MAT!", false},
        {"no move, not in check", WALLED_IN, "PAT!", false},
    };
    for (const Case& c : cases) {
        const GameRun run = computer_to_move(c.fen, 3);
        const auto lines = lines_of(run.transcript);
        ASSERT_FALSE(lines.empty()) << c.what;
        EXPECT_EQ(run.transcript.find("Pocitac zahral"), std::string::npos) << c.what;
        EXPECT_EQ(ply, 0) << c.what;
        if (c.searched) {
            // The verdict follows the last root moves on their line.
            const std::string& last = lines.back();
            EXPECT_EQ(last.substr(last.size() - std::strlen(c.verdict)), c.verdict) << c.what;
            EXPECT_NE(last, c.verdict) << c.what;
            EXPECT_NE(run.transcript.find("HLOUBKA=3,"), std::string::npos) << c.what;
        } else {
            EXPECT_EQ(run.transcript, std::string(c.verdict) + "\n") << c.what;
        }
    }
    // Every move illegal: the first one is still reported as the best, with its value.
    const GameRun run = computer_to_move("7k/6Q1/6K1/8/8/8/8/8 b - -", 1);
    EXPECT_NE(run.transcript.find("\nNejlepsi tah: KH8xG7 Hodnota=-31999\nPodvarianta: H8-G7 \n"),
              std::string::npos)
        << run.transcript;
}

TEST(ComputerMove, AFailHighThatDoesNotHoldIsNeitherReportedNorMoved) {
    // Black's fourth root move, b2-b1 promoting to a rook, beats the best (-1022) on the null
    // window with -1019 but scores only -1022 on the re-search: it is not reported and keeps
    // its place, and the next move is searched with the window (-1019, 32000).
    const GameRun run = computer_to_move("4k3/8/8/8/8/8/1p6/R3K2R b KQ -", 1);
    EXPECT_EQ(without_times(run.transcript),
              "\n"
              "\n"
              "HLOUBKA=1, Alfa-Beta vyhodnoceni=[-32000,32000]   pB2-B1D \n"
              "Nejlepsi tah: pB2-B1D Hodnota=-1022\n"
              "Podvarianta: B2-B1 A1-B1 E8-D7 \n"
              "pB2-B1J pB2-B1S pB2-B1V pB2xA1D \n"
              "Nejlepsi tah: pB2xA1D Hodnota=886\n"
              "Podvarianta: B2-A1 E1-D2 \n"
              "pB2xA1J pB2xA1S pB2xA1V KE8-F7 KE8-D7 KE8-D8 KE8-F8 KE8-E7 \n"
              "Pocitac zahral: pB2xA1D  Hodnota=886,Pozic=95,Cas=*sek,Pozic/sek=*\n");
    // The running order: only the capture went to the front.
    const int16_t promotions[] = {QUEEN, QUEEN, KNIGHT, BISHOP, ROOK};
    for (int r = 0; r < 5; ++r) EXPECT_EQ(move_list[r].promotion, promotions[r]) << r;
    EXPECT_EQ(move_list[0].to, SQ_A1);
    EXPECT_EQ(move_list[4].to, square_of(2, 1));
}

TEST(ComputerMove, SideToMoveCanTakeTheKing) {
    const GameRun run = run_game("", [] {
        std::string error;
        ASSERT_TRUE(load_fen("4k3/8/8/8/8/8/8/4R1K1 w - -", error)) << error;
        node_count = 4321;
        moveto(1, message_y);
        computer_move();
        EXPECT_EQ(node_count, 4321) << "no search";
        EXPECT_EQ(ply, 0);
    });
    EXPECT_EQ(run.transcript, "Mat!\n");
}

TEST(ComputerMove, AKeyInterruptsTheSearchAndIsSwallowed) {
    // The Escape typed after the move is waiting when the computer polls before its first root
    // move; nothing is played, and the user's move can no longer be taken back.
    const GameRun run = run_command_loop("e2e4\x1bZU\nEN\n");
    EXPECT_EQ(run.status, 0);
    const auto lines = lines_of(run.transcript);
    const std::vector<std::string> expected = {
        "Zadej tah:e2e4",
        "",
        " PROVEDEN TAH: pE2-E4 ",
        "",
        "",
        "HLOUBKA=1, Alfa-Beta vyhodnoceni=[-32000,32000]   Vypocet prerusen!",
        "Zadej tah:ZU",
        "Nemohu nic vratit",
        "Zadej tah:EN",
    };
    EXPECT_EQ(lines, expected) << run.transcript;
    EXPECT_EQ(ply, 0);
    EXPECT_EQ(side, BLACK_SIDE);
    EXPECT_EQ(board[square_of(5, 4)], PAWN);
    for (int f = 1; f <= 8; ++f) EXPECT_EQ(board[square_of(f, 7)], -PAWN) << f;
}

namespace {

// The hooks keep the iteration in the record their context points to.
int16_t& iteration_of(void* context) { return *static_cast<int16_t*>(context); }
void note_iteration(void* context, int16_t depth, int16_t, int16_t) {
    iteration_of(context) = depth;
}
bool stop_in_third_iteration(void* context) { return iteration_of(context) == 3; }
void abort_in_third_iteration(void* context, int16_t) {
    if (iteration_of(context) == 3) search_abort = true;
}

} // namespace

TEST(Think, StoppedBetweenRootMovesKeepsTheLastFinishedIteration) {
    load(START, 2);
    const ThinkResult two = think(ThinkHooks{});
    ASSERT_FALSE(two.stopped);
    const Move best = move_list[0];

    load(START, 5);
    int16_t iteration = 0;
    ThinkHooks hooks;
    hooks.context = &iteration;
    hooks.iteration_start = note_iteration;
    hooks.stop_requested = stop_in_third_iteration;
    const ThinkResult stopped = think(hooks);
    EXPECT_EQ(iteration, 3);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_TRUE(stopped.has_best);
    EXPECT_EQ(stopped.completed_depth, 2);
    EXPECT_EQ(stopped.value, two.value);
    EXPECT_EQ(move_list[0].from, best.from);
    EXPECT_EQ(move_list[0].to, best.to);
    EXPECT_EQ(ply, 0);
}

TEST(Think, StopFlagEndsTheSearchInsideARootMove) {
    load(START, 8);
    int16_t iteration = 0;
    ThinkHooks hooks;
    hooks.context = &iteration;
    hooks.iteration_start = note_iteration;
    hooks.root_move = abort_in_third_iteration;
    const ThinkResult r = think(hooks);
    search_abort = false;
    EXPECT_TRUE(r.stopped);
    EXPECT_TRUE(r.has_best);
    EXPECT_GE(r.completed_depth, 2);
    EXPECT_LT(r.completed_depth, 8);
    EXPECT_EQ(ply, 0);
    EXPECT_EQ(side, WHITE_SIDE);
    for (int sq = 0; sq < 120; ++sq) EXPECT_EQ(board[sq], initial_board[sq]) << sq;
}

// root_moves keeps the first records it returns: only they are searched, the best of them
// answered.
int16_t keep_the_last_two(void*, int16_t count) {
    std::swap(move_list[0], move_list[count - 1]);
    std::swap(move_list[1], move_list[count - 2]);
    return 2;
}
void note_highest_root_move(void* context, int16_t index) {
    iteration_of(context) = std::max(iteration_of(context), index);
}

TEST(Think, OnlyTheRootMovesKeptAreSearched) {
    load(START, 3);
    generate_moves(1);
    const int16_t count = first_move[1];
    const Move kept[] = {move_list[count - 1], move_list[count - 2]};
    int16_t highest = -1;
    ThinkHooks hooks;
    hooks.context = &highest;
    hooks.root_moves = keep_the_last_two;
    hooks.root_move = note_highest_root_move;
    const ThinkResult r = think(hooks);
    ASSERT_TRUE(r.has_best);
    EXPECT_EQ(r.completed_depth, 3);
    EXPECT_EQ(highest, 1);
    const auto same = [](const Move& a, const Move& b) { return a.from == b.from && a.to == b.to; };
    EXPECT_TRUE(same(move_list[0], kept[0]) || same(move_list[0], kept[1]));
}

TEST(Think, NoMoveAtAllRunsNoIteration) {
    for (const char* fen : {WALLED_IN, WALLED_IN_CHECK}) {
        load(fen, 4);
        int16_t iteration = 0;
        ThinkHooks hooks;
        hooks.context = &iteration;
        hooks.iteration_start = note_iteration;
        const ThinkResult r = think(hooks);
        EXPECT_EQ(iteration, 0) << fen;
        EXPECT_EQ(r.value, -32000) << fen;
        EXPECT_FALSE(r.has_best) << fen;
        EXPECT_EQ(r.completed_depth, 0) << fen;
        EXPECT_EQ(node_count, 0) << fen;
    }
}
