// The UCI mode: reading command lines, setting up positions with moves and FENs, scores and the
// time plan in-process; then scripted sessions with the real program over pipes: handshake,
// the same moves and node counts as the game, every bound in the first iteration of a heavy
// position, commands sent during a search, ucinewgame, bad input, and the ways a session ends.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "position/rules.h"
#include "position/state.h"
#include "search/root_search.h"
#include "search/search.h"
#include "support/game_harness.h"
#include "support/position_setup.h"
#include "support/state_difference.h"
#include "support/uci_engine.h"
#include "uci/command.h"
#include "uci/options.h"
#include "uci/search_report.h"
#include "uci/time_plan.h"

namespace {

using Clock = std::chrono::steady_clock;

// Queens everywhere: the first iteration alone searches tens of millions of nodes.
constexpr const char* HEAVY_POSITION =
    "position fen KQQq2rk/QNQqQ1qq/1Qqn2R1/b2B1B2/2q3q1/1q3Nr1/1nQ2R2/3QQqb1 w - - 0 1";

// --- reading commands -------------------------------------------------------------------------

TEST(UciParse, CommandWordsAmongBlanksAndUnknownWords) {
    const struct {
        const char* line;
        UciCommandKind kind;
    } cases[] = {
        {"uci", UciCommandKind::Uci},
        {"  isready \r", UciCommandKind::IsReady},
        {"\tucinewgame\t", UciCommandKind::NewGame},
        {"joho debug on", UciCommandKind::Ignored},
        {"xyzzy stop", UciCommandKind::Stop},
        {"setoption name Hash value 16", UciCommandKind::SetOption},
        {"ponderhit", UciCommandKind::PonderHit},
        {"quit", UciCommandKind::Quit},
        {"", UciCommandKind::Empty},
        {"hello world", UciCommandKind::Empty},
        {"UCI", UciCommandKind::Empty}, // the protocol's words are lower case
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_uci_command(c.line).kind, c.kind) << "'" << c.line << "'";
}

TEST(UciParse, GoLimits) {
    UciCommand c =
        parse_uci_command("go wtime 61000 btime -20 winc 500 binc 0 movestogo 12 nodes 9000");
    ASSERT_EQ(c.kind, UciCommandKind::Go);
    EXPECT_TRUE(c.problems.empty());
    EXPECT_EQ(c.go.wtime, 61000);
    EXPECT_EQ(c.go.btime, -20);
    EXPECT_EQ(c.go.winc, 500);
    EXPECT_EQ(c.go.binc, 0);
    EXPECT_EQ(c.go.movestogo, 12);
    EXPECT_EQ(c.go.nodes, 9000);
    EXPECT_FALSE(c.go.depth.has_value());
    EXPECT_FALSE(c.go.infinite);

    c = parse_uci_command("go infinite depth 3 movetime 250");
    EXPECT_TRUE(c.go.infinite);
    EXPECT_EQ(c.go.depth, 3);
    EXPECT_EQ(c.go.movetime, 250);

    // A word without its number, or a number that is no number, is reported and left out, and
    // the command is marked for a safe bound; the rest of the line still counts.
    c = parse_uci_command("go depth x movetime 99999999999999999999 wtime");
    ASSERT_EQ(c.kind, UciCommandKind::Go);
    ASSERT_EQ(c.problems.count, 2u);
    EXPECT_EQ(c.problems.report(), "go: 'depth' needs a number; left out, and the search kept "
                                   "within 1000 ms (and 1 more problem on the line)");
    EXPECT_FALSE(c.go.depth || c.go.wtime);
    EXPECT_EQ(c.go.movetime, 1'000'000'000'000); // beyond 64 bits: clamped, still a bound
    EXPECT_TRUE(c.go.unreadable);
    c = parse_uci_command("go searchmoves e2e4 d7d8q depth 2 frobnicate ponder mate 3");
    EXPECT_EQ(c.go.depth, 2);
    std::string not_legal;
    size_t not_legal_count = 0;
    EXPECT_EQ(c.go.searchmoves.pick({"d7d8q", "a2a3", "e2e4"}, not_legal, not_legal_count),
              (std::vector<size_t>{2, 0}))
        << "the moves in the order named";
    EXPECT_EQ(not_legal_count, 0u);
    EXPECT_EQ(c.go.mate, 3);
    EXPECT_TRUE(c.go.ponder);
    EXPECT_EQ(c.problems.report(), "go: unknown word 'frobnicate' ignored");
    EXPECT_FALSE(c.go.unreadable);

    // Nonsense of any length is one answer: the first problem, its word cut short, and the
    // count of the others.
    c = parse_uci_command("go " + std::string(100, 'x') + " y z depth");
    EXPECT_EQ(c.go.depth, std::nullopt);
    EXPECT_EQ(c.problems.report(), "go: unknown word '" + std::string(40, 'x') +
                                       "...' ignored (and 3 more problems on the line)");
}

// A depth or move time the search cannot take as given is taken at the nearest it can, and the
// client is told which; the numbers within range are taken without a word.
TEST(UciParse, ADepthOrMoveTimeOutOfRangeIsSaidAndTakenWithinIt) {
    const struct {
        const char* go;
        std::optional<int64_t> depth, movetime;
        const char* problem; // empty: none
    } cases[] = {
        {"go depth 0", 1, std::nullopt, "go: depth '0' is below 1; taken as 1"},
        {"go depth -3", 1, std::nullopt, "go: depth '-3' is below 1; taken as 1"},
        {"go depth 65", 64, std::nullopt, "go: depth '65' is above 64; taken as 64"},
        {"go depth 99999999999999999999999", 64, std::nullopt,
         "go: depth '99999999999999999999999' is above 64; taken as 64"},
        {"go movetime 0", std::nullopt, 1, "go: movetime '0' is below 1 ms; taken as 1 ms"},
        {"go movetime 0.9", std::nullopt, 1, "go: movetime '0.9' is below 1 ms; taken as 1 ms"},
        {"go movetime -5 depth 0", 1, 1,
         "go: movetime '-5' is below 1 ms; taken as 1 ms (and 1 more problem on the line)"},
        {"go depth 1 movetime 1", 1, 1, ""},
        {"go depth 64 movetime 99999999999999999999", 64, 1'000'000'000'000, ""},
    };
    static_assert(MAX_ANALYSIS_DEPTH == 64);
    for (const auto& c : cases) {
        const UciCommand command = parse_uci_command(c.go);
        EXPECT_EQ(command.go.depth, c.depth) << c.go;
        EXPECT_EQ(command.go.movetime, c.movetime) << c.go;
        EXPECT_EQ(command.problems.empty() ? "" : command.problems.report(), c.problem) << c.go;
        EXPECT_FALSE(command.go.unreadable) << c.go;
    }
}

// Numbers as GUIs write them: a sign, a fraction (cut off), any length (clamped).
TEST(UciParse, NumbersAsClientsWriteThem) {
    const struct {
        const char* word;
        std::optional<int64_t> value; // empty: cannot be read
    } cases[] = {
        {"9646.4", 9646},
        {"+500", 500},
        {"-20", -20},
        {"-20.9", -20},
        {"0.5", 0},
        {"7.", 7},
        {".25", 0},
        {"4294967296", 4294967296},
        {"99999999999999999999999", 1'000'000'000'000},
        {"-99999999999999999999999", -1'000'000'000'000},
        {"1e3", std::nullopt},
        {"12abc", std::nullopt},
        {"1.2.3", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& c : cases) {
        const UciCommand command = parse_uci_command(std::string("go btime ") + c.word);
        EXPECT_EQ(command.go.btime, c.value) << c.word;
        EXPECT_EQ(command.go.unreadable, !c.value.has_value()) << c.word;
        EXPECT_EQ(command.problems.count, c.value ? 0u : 1u) << c.word;
    }
}

TEST(UciParse, PositionShapes) {
    UciCommand c = parse_uci_command("position startpos moves e2e4 e7e5");
    ASSERT_EQ(c.kind, UciCommandKind::Position);
    EXPECT_TRUE(c.position.startpos);
    EXPECT_EQ(c.position.moves, (std::vector<std::string>{"e2e4", "e7e5"}));

    c = parse_uci_command("position  fen 8/P6k/8/8/8/8/8/K7   w - - 0 1 moves a7a8q");
    ASSERT_EQ(c.kind, UciCommandKind::Position);
    EXPECT_FALSE(c.position.startpos);
    EXPECT_EQ(c.position.fen, "8/P6k/8/8/8/8/8/K7 w - - 0 1");
    EXPECT_EQ(c.position.moves, (std::vector<std::string>{"a7a8q"}));

    c = parse_uci_command("position startpos");
    EXPECT_EQ(c.kind, UciCommandKind::Position);
    EXPECT_TRUE(c.position.moves.empty());

    // Refused whole, with the reason: nothing to set up, or words where the moves should be.
    for (const char* bad : {"position", "position fen", "position fen moves e2e4",
                            "position somewhere", "position startpos e2e4"}) {
        c = parse_uci_command(bad);
        EXPECT_EQ(c.kind, UciCommandKind::Empty) << bad;
        ASSERT_EQ(c.problems.count, 1u) << bad;
        EXPECT_NE(c.problems.first.find("unchanged"), std::string::npos) << c.problems.first;
    }
}

// --- setting up positions ---------------------------------------------------------------------

class UciPosition : public ::testing::Test {
protected:
    void SetUp() override { reset_game(); }

    // Sets up a position that must be accepted.
    void set(const std::string& line) {
        const UciCommand c = parse_uci_command(line);
        ASSERT_EQ(c.kind, UciCommandKind::Position) << line;
        std::string problem;
        ASSERT_TRUE(apply_position(c.position, problem)) << line << ": " << problem;
        ASSERT_EQ(ply, 0);
        ASSERT_EQ(consistency_problem(), "") << line;
    }

    // Sets up a position that must be refused; returns the reason.
    std::string refused(const std::string& line) {
        const UciCommand c = parse_uci_command(line);
        std::string problem;
        EXPECT_FALSE(apply_position(c.position, problem)) << line;
        EXPECT_EQ(ply, 0);
        EXPECT_EQ(consistency_problem(), "") << line;
        return problem;
    }
};

TEST_F(UciPosition, CastlingEnPassantAndPromotionMoves) {
    set("position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1");
    EXPECT_EQ(board[sq("g1")], KING);
    EXPECT_EQ(board[sq("f1")], ROOK);
    EXPECT_EQ(board[sq("h1")], 0);
    EXPECT_EQ(white_king_sq, sq("g1"));
    EXPECT_EQ(side, BLACK_SIDE);

    set("position fen r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1 moves e8c8 e1g1");
    EXPECT_EQ(board[sq("c8")], -KING);
    EXPECT_EQ(board[sq("d8")], -ROOK);
    EXPECT_EQ(board[sq("a8")], 0);
    EXPECT_EQ(board[sq("f1")], ROOK);

    set("position startpos moves e2e4 a7a6 e4e5 d7d5 e5d6");
    EXPECT_EQ(board[sq("d6")], PAWN);
    EXPECT_EQ(board[sq("d5")], 0);
    EXPECT_EQ(material[0], -100); // Black to move, a pawn down

    set("position fen 1r5k/P7/8/8/8/8/8/K7 w - - 0 1 moves a7b8n");
    EXPECT_EQ(board[sq("b8")], KNIGHT);
    set("position fen 7k/8/8/8/8/8/p7/2K5 b - - 0 1 moves a2a1r");
    EXPECT_EQ(board[sq("a1")], -ROOK);

    // Castling rights end with the king's or rook's first move, as in the game.
    set("position startpos moves e2e4 e7e5 g1f3 g8f6 f1e2 f8e7 h1g1 b8c6 g1h1 c6b8");
    std::string problem;
    EXPECT_FALSE(play_coordinate_move("e1g1", problem));
}

// A refused move leaves the position after the last good one; a refused FEN leaves the one
// before the command.
TEST_F(UciPosition, RefusedMovesStopAtTheLastGoodOne) {
    const struct {
        const char* line;
        const char* good_part; // the position that must remain
        const char* reason;
    } cases[] = {
        {"position startpos moves e2e4 e7e5 e1g1", "position startpos moves e2e4 e7e5",
         "move 3 'e1g1' is not possible"},
        {"position startpos moves e2e5", "position startpos", "before the moves"},
        {"position startpos moves e2e4 e7e5 e2e4", "position startpos moves e2e4 e7e5",
         "not possible"},
        {"position startpos moves e2e4q", "position startpos", "is not a promotion"},
        {"position startpos moves e2e4 e7e5 e9e4", "position startpos moves e2e4 e7e5",
         "not a move in coordinates"},
        {"position startpos moves e2", "position startpos", "not a move in coordinates"},
        {"position startpos moves e2e4x", "position startpos", "not a move in coordinates"},
        {"position startpos moves e2e4 e7e5 Ng1f3", "position startpos moves e2e4 e7e5",
         "not a move in coordinates"},
        {"position fen 1r5k/P7/8/8/8/8/8/K7 w - - 0 1 moves a7b8",
         "position fen 1r5k/P7/8/8/8/8/8/K7 w - - 0 1", "needs the promotion piece"},
        // The bishop on e2 is pinned; the king may not walk into the rook's file, nor castle
        // through an attacked square.
        {"position fen 4r2k/8/8/8/8/8/4B3/4K3 w - - 0 1 moves e2d3",
         "position fen 4r2k/8/8/8/8/8/4B3/4K3 w - - 0 1", "leaves the king in check"},
        {"position fen 5rk1/8/8/8/8/8/8/4K2R w K - 0 1 moves e1f1",
         "position fen 5rk1/8/8/8/8/8/8/4K2R w K - 0 1", "leaves the king in check"},
        {"position fen 5rk1/8/8/8/8/8/8/4K2R w K - 0 1 moves e1g1",
         "position fen 5rk1/8/8/8/8/8/8/4K2R w K - 0 1", "not possible"},
        // En passant only right after the double push.
        {"position startpos moves e2e4 a7a6 e4e5 d7d5 a2a3 a6a5 e5d6",
         "position startpos moves e2e4 a7a6 e4e5 d7d5 a2a3 a6a5", "not possible"},
    };
    for (const auto& c : cases) {
        set(c.good_part);
        const GameState expected = state;
        set("position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1"); // something else in between
        const std::string problem = refused(c.line);
        EXPECT_NE(problem.find(c.reason), std::string::npos) << c.line << ": " << problem;
        EXPECT_EQ(position_difference(expected, state), "") << c.line;
    }
}

TEST_F(UciPosition, RefusedFenKeepsThePreviousPosition) {
    const char* bad[] = {
        "position fen nonsense",
        "position fen 8/8/8/8/8/8/8/8 w - - 0 1",        // no kings
        "position fen 4k3/8/8/8/8/8/8/3KK3 w - - 0 1",   // two white kings
        "position fen 4k3/8/8/8/8/8/8/4K3 x - - 0 1",    // side
        "position fen 4k3/8/8/8/8/8/8/4K3 w K - 0 1",    // castling without rook
        "position fen 4k3/8/8/8/4P3/8/8/4K3 w - e3 0 1", // en passant, wrong side
        "position fen P3k3/8/8/8/8/8/8/4K3 w - - 0 1",   // pawn on rank 8
        "position fen 4k3/8/8/8/8/8/8/4K2R w - - 0",     // five fields
        "position fen 4k2R/8/8/8/8/8/8/4K3 w - - 0 1",   // Black in check, White to move
        "position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1 extra moves e1e2", // words before moves
    };
    set("position startpos moves d2d4 d7d5 c1f4");
    const GameState before = state;
    const int16_t material_before = material[0];
    const int16_t ep_before = ep_target[0];
    for (const char* line : bad) {
        const UciCommand c = parse_uci_command(line);
        std::string problem = c.problems.report();
        if (c.kind == UciCommandKind::Position) {
            EXPECT_FALSE(apply_position(c.position, problem));
        }
        EXPECT_NE(problem.find("unchanged"), std::string::npos) << line << ": " << problem;
        EXPECT_EQ(position_difference(before, state), "") << line;
        EXPECT_EQ(material[0], material_before) << line;
        EXPECT_EQ(ep_target[0], ep_before) << line;
    }
}

TEST_F(UciPosition, LegalMovesAtTheRoot) {
    set("position fen k7/8/1Q6/8/8/8/8/7K b - - 0 1"); // stalemate
    EXPECT_FALSE(has_legal_move());
    EXPECT_FALSE(side_to_move_in_check());
    set("position fen k7/1Q6/1K6/8/8/8/8/8 b - - 0 1"); // mate
    EXPECT_FALSE(has_legal_move());
    EXPECT_TRUE(side_to_move_in_check());
    set("position fen k7/8/1Q6/8/8/8/p7/7K b - - 0 1"); // the pawn can move
    EXPECT_TRUE(has_legal_move());
}

// --- what the lines show ----------------------------------------------------------------------

TEST(UciText, ScoresFromTheEnginesValues) {
    const struct {
        int16_t value;
        const char* text;
    } cases[] = {
        {0, "cp 0"},         {35, "cp 35"},
        {-410, "cp -410"},   {31998, "mate 1"}, // the move mates (the game prints "MAT")
        {31996, "mate 2"}, // mate at ply 3 ("HROZI MAT NA 1 TAH(U)": one more after it)
        {31990, "mate 5"},   {31980, "mate 10"},   // mate at ply 19
        {-31997, "mate -1"},                       // mated at ply 2
        {-31995, "mate -2"}, {-31979, "mate -10"}, // mated at ply 20
        {31926, "mate 37"},  {-31925, "mate -37"}, // mate at ply 73, mated at ply 74
        {3000, "cp 3000"},
    };
    for (const auto& c : cases) EXPECT_EQ(score_text(c.value), c.text) << c.value;
}

TEST(UciText, MovesInCoordinates) {
    EXPECT_EQ(coordinate_text(Move{sq("h2"), sq("h1"), 0, KNIGHT, 0, 0, 0}), "h2h1n");
    EXPECT_EQ(coordinate_text(Move{sq("e1"), sq("g1"), 0, 0, 1, 0, 0}), "e1g1");
}

// The line is played out: cut before a move that is not legal, after a mate or a stalemate
// (where the table keeps a stale entry), a later pawn move onto the last rank is the queen's;
// the position stays exactly as it was.
TEST(UciText, ReportedLinesAreLegal) {
    const struct {
        const char* fen;
        const char* table; // row 0 of pv_table, the first move with its promotion
        const char* line;
    } cases[] = {
        {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", "d1d8 f7f6", "d1d8"}, // mate, then stale
        {"7k/P7/8/8/8/8/7p/K7 b - - 0 1", "h2h1r a7a8q", "h2h1r"},      // White is in check
        {"7k/P7/8/8/8/8/7p/K7 b - - 0 1", "h2h1n a7a8 h8h7", "h2h1n a7a8q h8h7"},
        {"7k/P7/8/8/8/8/7p/K7 b - - 0 1", "h2h1n a7a8 h1g3", "h2h1n a7a8q"}, // ignores check
        {"k7/8/2Q5/8/8/8/8/7K w - - 0 1", "c6b6 a8b8 h1g1", "c6b6"},         // stalemate
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1 e8d7 h1h7", "e1g1 e8d7"},   // the rook left h1
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1 e8e8 f1f8", "e1g1"},        // no such move
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "h1h2", "h1h2"},
    };
    for (const auto& c : cases) {
        reset_game();
        load_position(c.fen);
        std::istringstream words(c.table);
        std::string first;
        words >> first;
        generate_moves(1);
        const int16_t promotion =
            first.size() == 5 ? static_cast<int16_t>(std::string(PROMOTION_LETTERS).find(first[4]))
                              : 0;
        const int16_t record =
            find_record(sq(first.substr(0, 2).c_str()), sq(first.substr(2, 2).c_str()), promotion);
        ASSERT_GE(record, 0) << c.fen << " " << first;
        const Move move = move_list[record];
        int k = 0;
        pv_table[0][k++] = {move.from, move.to};
        for (std::string w; words >> w;)
            pv_table[0][k++] = {sq(w.substr(0, 2).c_str()), sq(w.substr(2, 2).c_str())};
        pv_table[0][k] = {0, 0};
        const GameState before = state;
        EXPECT_EQ(joined(legal_line(move, 0)), c.line) << c.fen << " " << c.table;
        EXPECT_EQ(state_difference(before, state), "") << c.table;
        EXPECT_EQ(consistency_problem(), "") << c.table;
    }
}

// --- the time plan ----------------------------------------------------------------------------

TEST(UciPlan, DepthMoveTimeAndInfinite) {
    const auto depth_of = [](std::optional<int64_t> d) {
        GoLimits g;
        g.depth = d;
        return plan_search(g, WHITE_SIDE).depth;
    };
    EXPECT_EQ(depth_of(std::nullopt), 10); // a go without any limit: the game's deepest
    EXPECT_EQ(depth_of(4), 4);
    EXPECT_EQ(depth_of(0), 1);
    EXPECT_EQ(depth_of(-3), 1);
    EXPECT_EQ(depth_of(25), 25);
    EXPECT_EQ(depth_of(1000), MAX_ANALYSIS_DEPTH);

    GoLimits g;
    EXPECT_EQ(plan_search(g, WHITE_SIDE).hard_ms, -1); // plain go: no clock at all
    g.movetime = 200;
    SearchPlan p = plan_search(g, BLACK_SIDE);
    EXPECT_GT(p.hard_ms, 150);
    EXPECT_LE(p.hard_ms, 200);
    EXPECT_EQ(p.soft_ms, -1);               // a fixed time is used to its end
    EXPECT_EQ(p.depth, MAX_ANALYSIS_DEPTH); // the time is the limit
    g.infinite = true;
    p = plan_search(g, WHITE_SIDE);
    EXPECT_TRUE(p.infinite);
    EXPECT_EQ(p.hard_ms, -1);
    EXPECT_EQ(p.depth, MAX_ANALYSIS_DEPTH);

    // A mate in n needs 2n - 1 plies; more moves than the deepest iteration holds are not
    // looked for. A budget of nodes is a limit too; the other side's clock is none.
    const struct {
        const char* go;
        int16_t depth, mate;
    } cases[] = {
        {"go mate 2", 3, 2},
        {"go mate 3 depth 4", 4, 3},
        {"go mate 40", MAX_ANALYSIS_DEPTH - 1, (MAX_ANALYSIS_DEPTH + 1) / 2},
        {"go mate 0", 10, 0},
        {"go nodes 5000", MAX_ANALYSIS_DEPTH, 0},
        {"go btime 5000", 10, 0},
    };
    for (const auto& c : cases) {
        const SearchPlan plan = plan_search(parse_uci_command(c.go).go, WHITE_SIDE);
        EXPECT_EQ(plan.depth, c.depth) << c.go;
        EXPECT_EQ(plan.mate, c.mate) << c.go;
    }
}

// A number that could not be read never leaves a search without a bound: the safe one, or the
// tighter bound the command gives; only infinite stays without one.
TEST(UciPlan, AnUnreadableNumberBoundsTheSearch) {
    const auto hard_ms = [](const char* go) {
        return plan_search(parse_uci_command(go).go, WHITE_SIDE).hard_ms;
    };
    const struct {
        const char* go;
        int64_t hard_ms; // -1: no time limit
    } cases[] = {
        {"go wtime 9646.4 btime 10000", hard_ms("go wtime 9646 btime 10000")}, // read
        {"go wtime abc btime 10000", 1000}, // White's clock unknown
        {"go depth x", 1000},               // would be depth 10 without a limit
        {"go nodes many", 1000},
        {"go movetime 300 winc y", hard_ms("go movetime 300")}, // tighter than the safe bound
        {"go wtime 100 movestogo q", hard_ms("go wtime 100")},
        {"go wtime 60000 winc z", 1000},                 // the clock alone would allow more
        {"go wtime 99999999999999999999 depth x", 1000}, // and its soft limit too
        {"go infinite depth x", -1},                     // asked for
        {"go depth 5", -1},                              // nothing unreadable: as the client said
    };
    EXPECT_GT(hard_ms("go wtime 60000"), 1000);
    for (const auto& c : cases) {
        const SearchPlan plan = plan_search(parse_uci_command(c.go).go, WHITE_SIDE);
        EXPECT_EQ(plan.hard_ms, c.hard_ms) << c.go;
        EXPECT_LE(plan.soft_ms, plan.hard_ms) << c.go;
    }
}

// Whatever the clock says, a move never takes more than half the time left; the clock of the
// side to move is the one that counts.
TEST(UciPlan, NeverMoreThanHalfTheClock) {
    for (int64_t remaining : {-50, 0, 1, 9, 40, 100, 1000, 10000, 300000, 100000000}) {
        for (int64_t inc : {0, 10, 100, 2000}) {
            for (std::optional<int64_t> to_go : {std::optional<int64_t>{}, {1}, {2}, {40}}) {
                GoLimits g;
                g.btime = remaining;
                g.binc = inc;
                g.wtime = 100000000; // White's plenty does not matter to Black
                g.winc = 100000;
                g.movestogo = to_go;
                const SearchPlan p = plan_search(g, BLACK_SIDE);
                const int64_t half = std::max<int64_t>(remaining / 2, 1);
                EXPECT_GE(p.hard_ms, 1);
                EXPECT_LE(p.hard_ms, half) << remaining << " " << inc;
                EXPECT_LE(p.soft_ms, p.hard_ms) << remaining << " " << inc;
                EXPECT_EQ(p.depth, MAX_ANALYSIS_DEPTH); // the clock is the limit
            }
        }
    }
    GoLimits g;
    g.wtime = 10000;
    g.winc = 100;
    const SearchPlan p = plan_search(g, WHITE_SIDE);
    EXPECT_GT(p.soft_ms, 100); // 10 s + 0.1 s: a few hundred milliseconds a move
    EXPECT_LT(p.soft_ms, p.hard_ms);
    g.wtime.reset();
    EXPECT_EQ(plan_search(g, WHITE_SIDE).hard_ms, -1); // only Black's clock: no limit for White
}

// The clock shared out: a share of what is left (less the lag kept back) for each move still to
// play, plus three quarters of the increment, at most half the clock; an iteration may begin
// until 2/5 of the share has passed, and the search stops at three shares.
TEST(UciPlan, TheClockIsSharedOutAsPlanned) {
    struct Case {
        const char* go;
        int64_t soft_ms, hard_ms;
    } cases[] = {
        // safe 9950, share 9950 / 30 + 75 = 406
        {"go wtime 10000 winc 100", 162, 1218},
        // safe 59950, share 5995 a move for 10 moves
        {"go wtime 60000 movestogo 10", 2398, 17985},
        // safe 950: the share is cut to half of it, and so is the hard limit
        {"go wtime 1000 winc 2000", 190, 475},
    };
    for (const Case& c : cases) {
        const SearchPlan plan = plan_search(parse_uci_command(c.go).go, WHITE_SIDE);
        EXPECT_EQ(plan.soft_ms, c.soft_ms) << c.go;
        EXPECT_EQ(plan.hard_ms, c.hard_ms) << c.go;
    }
}

// --- sessions with the program ----------------------------------------------------------------

bool ends_with_line(const std::vector<std::string>& lines, const std::string& prefix) {
    return !lines.empty() && lines.back().rfind(prefix, 0) == 0;
}

// The word after `word` in the last info line that has it ("" when none has).
std::string last_after(const std::vector<std::string>& lines, const std::string& word,
                       int skip = 1) {
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        const std::vector<std::string> w = words_of(*it);
        if (w.empty() || w[0] != "info") continue;
        for (size_t k = 1; k + skip < w.size(); ++k)
            if (w[k] == word) return w[k + skip];
    }
    return "";
}

// The score of the last info line: "cp 12", "mate -3".
std::string last_score(const std::vector<std::string>& lines) {
    const std::string kind = last_after(lines, "score");
    return kind.empty() ? "" : kind + " " + last_after(lines, "score", 2);
}

// The number after `word` in the last info line that has one, or -1.
int64_t last_number(const std::vector<std::string>& lines, const std::string& word) {
    const std::string n = last_after(lines, word);
    return n.empty() ? -1 : std::stoll(n);
}

TEST(UciSession, HandshakeReadyAndQuit) {
    UciEngine engine;
    ASSERT_TRUE(engine.started());
    engine.send("uci");
    EXPECT_EQ(
        engine.until("uciok"),
        (std::vector<std::string>{
            "id name ZUBRO 0.5",
            "id author Kravl",
            "option name Ponder type check default false",
            "option name Move Overhead type spin default 50 min 0 max 10000",
            "option name Depth type spin default 64 min 1 max 64",
            "option name MultiPV type spin default 1 min 1 max 256",
            "option name UCI_LimitStrength type check default false",
            "option name UCI_Elo type spin default " + std::to_string(STRONGEST_ELO) + " min " +
                std::to_string(WEAKEST_ELO) + " max " + std::to_string(STRONGEST_ELO),
            "option name Hash type spin default 1 min 1 max 1",
            "option name Threads type spin default 1 min 1 max 1",
            "uciok",
        }));
    engine.send("what is this");
    engine.send("isready");
    EXPECT_EQ(engine.line(10000), "readyok"); // nothing for the words it does not know
    engine.send("quit");
    EXPECT_EQ(engine.wait_exit(10000), 0);
}

// The game answers e2e4, g1f3 and d2d4 at its default depth 4, its learning tables carried from
// one move to the next; the session, given the same moves, searches the same trees.
TEST(UciSession, SameMovesAndNodesAsTheGame) {
    const GameRun run = run_command_loop("E2E4G1F3D2D4");
    // "Pocitac zahral: pC7-C5  Hodnota=0,Pozic=6024,..." -> c7c5 and 6024.
    std::vector<std::pair<std::string, int64_t>> game;
    for (const std::string& l : lines_of(run.transcript)) {
        const size_t at = l.find("Pocitac zahral: ");
        const size_t nodes = l.find("Pozic=");
        if (at == std::string::npos || nodes == std::string::npos) continue;
        std::string move;
        for (size_t k = at + 17; k < l.size() && move.size() < 4; ++k) // after the piece letter
            if ((l[k] >= 'A' && l[k] <= 'H') || (l[k] >= '1' && l[k] <= '8'))
                move += static_cast<char>(std::tolower(l[k]));
        game.emplace_back(move, std::stoll(l.substr(nodes + 6)));
    }
    ASSERT_EQ(game.size(), 3u) << run.transcript;

    UciEngine engine;
    ASSERT_TRUE(engine.started());
    std::string moves = "position startpos moves";
    const char* user[] = {"e2e4", "g1f3", "d2d4"};
    for (size_t k = 0; k < game.size(); ++k) {
        moves += std::string(" ") + user[k];
        engine.send(moves);
        engine.send("go depth 4");
        const std::vector<std::string> lines = engine.until("bestmove");
        EXPECT_EQ(best_move(lines), game[k].first) << moves;
        EXPECT_EQ(last_number(lines, "nodes"), game[k].second) << moves;
        EXPECT_EQ(last_number(lines, "depth"), 4);
        moves += " " + game[k].first;
    }
}

// From a FEN, with fresh tables: the game's root search at depth 4 (as the bench runs it) and
// the session agree on the move, the value and the nodes.
TEST(UciSession, SameSearchFromFenPositions) {
    const char* fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1",
    };
    for (const char* fen : fens) {
        reset_game();
        load_position(fen);
        search_depth = 4;
        const ThinkResult result = think(ThinkHooks{});
        const std::string expected_move = move_text(move_list[0]);
        const int64_t expected_nodes = node_count;

        UciEngine engine;
        ASSERT_TRUE(engine.started());
        engine.send(std::string("position fen ") + fen);
        engine.send("go depth 4");
        const std::vector<std::string> lines = engine.until("bestmove");
        EXPECT_EQ(best_move(lines), expected_move) << fen;
        EXPECT_EQ(last_number(lines, "nodes"), expected_nodes) << fen;
        EXPECT_EQ(last_number(lines, "cp"), result.value) << fen;
    }
}

TEST(UciSession, MoveTimeIsKept) {
    UciEngine engine;
    ASSERT_TRUE(engine.started());
    engine.send("position startpos moves e2e4 e7e5 g1f3 b8c6");
    engine.send("isready");
    ASSERT_EQ(engine.line(10000), "readyok");
    const Clock::time_point start = Clock::now();
    engine.send("go movetime 200");
    const std::vector<std::string> lines = engine.until("bestmove", 5000);
    const int elapsed = ms_since(start);
    EXPECT_LT(elapsed, 300);
    EXPECT_GE(elapsed, 100); // the time is used, not given away
    EXPECT_TRUE(legal_after("position startpos moves e2e4 e7e5 g1f3 b8c6", best_move(lines)))
        << best_move(lines);
}

// Depth 0 is searched as depth 1, move time 0 as 1 ms: each said first, then answered with a
// legal move. The depth 1 search is the very one `go depth 1` makes.
TEST(UciSession, DepthZeroAndMoveTimeZeroAreSaidAndAnsweredWithALegalMove) {
    const std::string position = "position startpos moves e2e4 e7e5";
    const auto session = [&](const char* go) {
        UciEngine engine;
        EXPECT_TRUE(engine.started());
        engine.send(position);
        engine.send(go);
        return engine.until("bestmove", 10000);
    };
    const std::vector<std::string> depth_one = session("go depth 1");
    const struct {
        const char* go;
        const char* said;
        bool as_depth_one; // the same move and nodes as go depth 1
    } cases[] = {
        {"go depth 0", "info string go: depth '0' is below 1; taken as 1", true},
        {"go movetime 0", "info string go: movetime '0' is below 1 ms; taken as 1 ms", false},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> lines = session(c.go);
        ASSERT_GE(lines.size(), 2u) << c.go;
        EXPECT_EQ(lines.front(), c.said) << c.go;
        EXPECT_TRUE(legal_after(position, best_move(lines))) << c.go << ": " << best_move(lines);
        if (!c.as_depth_one) continue;
        EXPECT_EQ(best_move(lines), best_move(depth_one)) << c.go;
        EXPECT_EQ(last_number(lines, "nodes"), last_number(depth_one, "nodes")) << c.go;
    }
}

TEST(UciSession, StopEndsAnInfiniteSearchAtOnce) {
    UciEngine engine;
    ASSERT_TRUE(engine.started());
    const std::string position = "position startpos moves d2d4 d7d5 c2c4 e7e6";
    engine.send(position);
    engine.send("go infinite");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Clock::time_point start = Clock::now();
    engine.send("isready");
    std::vector<std::string> lines = engine.until("readyok", 5000);
    ASSERT_TRUE(ends_with_line(lines, "readyok"));
    EXPECT_LT(ms_since(start), 100); // answered while the search goes on
    for (const std::string& l : lines) EXPECT_EQ(l.rfind("bestmove", 0), std::string::npos);

    start = Clock::now();
    engine.send("stop");
    lines = engine.until("bestmove", 5000);
    EXPECT_LT(ms_since(start), 100);
    EXPECT_TRUE(legal_after(position, best_move(lines))) << best_move(lines);
    EXPECT_EQ(best_move(lines), last_after(lines, "pv")); // the line last reported
    engine.send("quit");
    EXPECT_EQ(engine.wait_exit(10000), 0);
}

// Deep in the first iteration of a heavy position, every bound takes effect at once: the move
// time, the clock, a stop, a node budget; the move answered is legal.
TEST(UciSession, EveryBoundHoldsInTheFirstIteration) {
    const struct {
        const char* go;
        int stop_after_ms; // -1: no stop sent
        int due_ms;        // when the answer is due, from the go (or the stop)
    } cases[] = {
        {"go movetime 100", -1, 100},
        {"go wtime 1000 btime 1000", -1, 500}, // never more than half the clock
        {"go infinite", 200, 0},
        {"go depth 1", 200, 0},
        {"go nodes 1000", -1, 0},
    };
    UciEngine engine;
    ASSERT_TRUE(engine.started());
    for (const auto& c : cases) {
        engine.send(HEAVY_POSITION);
        engine.send("isready");
        ASSERT_EQ(engine.line(10000), "readyok");
        Clock::time_point start = Clock::now();
        engine.send(c.go);
        if (c.stop_after_ms >= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(c.stop_after_ms));
            EXPECT_EQ(best_move(engine.until("bestmove", 0)), "") << c.go << ": not before stop";
            start = Clock::now();
            engine.send("stop");
        }
        const std::vector<std::string> lines = engine.until("bestmove", 60000);
        EXPECT_LT(ms_since(start), c.due_ms + ANSWER_BOUND_MS) << c.go;
        EXPECT_TRUE(legal_after(HEAVY_POSITION, best_move(lines)))
            << c.go << ": " << best_move(lines);
    }
}

// While a search runs, isready is answered at once, and the commands that set up a position or
// start a search wait for it to end, then take effect in the order sent. A stop ends every
// search sent before it, also one that had not begun.
TEST(UciSession, CommandsSentDuringASearchWaitTheirTurn) {
    const std::string second = "position fen 4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1";
    UciEngine engine;
    ASSERT_TRUE(engine.started());
    engine.send("position startpos");
    engine.send("go movetime 600");
    engine.send(second);
    engine.send("go depth 3");
    Clock::time_point start = Clock::now();
    engine.send("isready");
    std::vector<std::string> lines = engine.until("readyok", 10000);
    EXPECT_LT(ms_since(start), ANSWER_BOUND_MS);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "readyok");
    for (const std::string& l : lines) EXPECT_NE(l.rfind("bestmove", 0), 0u) << l;
    lines = engine.until("bestmove", 10000);
    EXPECT_TRUE(legal_after("position startpos", best_move(lines))) << best_move(lines);
    lines = engine.until("bestmove", 10000);
    EXPECT_TRUE(legal_after(second, best_move(lines))) << best_move(lines);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2].rfind("info depth 3 ", 0), 0u) << lines[lines.size() - 2];

    engine.send(HEAVY_POSITION);
    engine.send("go infinite");
    engine.send(second);
    engine.send("go infinite");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    start = Clock::now();
    engine.send("stop");
    EXPECT_TRUE(legal_after(HEAVY_POSITION, best_move(engine.until("bestmove", 10000))));
    EXPECT_TRUE(legal_after(second, best_move(engine.until("bestmove", 10000))));
    EXPECT_LT(ms_since(start), ANSWER_BOUND_MS);
    engine.send("isready");
    EXPECT_EQ(engine.line(10000), "readyok"); // nothing else was left to answer
}

// The lines of a search without what depends on the clock (nps, time).
std::vector<std::string> without_timing(const std::vector<std::string>& lines) {
    std::vector<std::string> kept;
    for (const std::string& l : lines) {
        std::string text;
        const std::vector<std::string> w = words_of(l);
        for (size_t k = 0; k < w.size(); ++k) {
            if (w[k] == "nps" || w[k] == "time") {
                ++k;
                continue;
            }
            text += (text.empty() ? "" : " ") + w[k];
        }
        kept.push_back(text);
    }
    return kept;
}

// After ucinewgame nothing of the earlier searches (killers, the PV table, what they left per
// ply) steers the next one: it is exactly the search of a freshly started session.
TEST(UciSession, NewGameSearchesAsAFreshSession) {
    const std::string position =
        "position fen r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10";
    std::vector<std::string> fresh;
    {
        UciEngine engine;
        ASSERT_TRUE(engine.started());
        engine.send(position);
        engine.send("go depth 5");
        fresh = without_timing(engine.until("bestmove"));
    }
    UciEngine engine;
    ASSERT_TRUE(engine.started());
    engine.send("position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5");
    engine.send("go depth 5");
    engine.until("bestmove");
    engine.send(position);
    engine.send("go depth 5");
    EXPECT_NE(without_timing(engine.until("bestmove")), fresh)
        << "the earlier search no longer leaves a trace: the test shows nothing";
    engine.send("ucinewgame");
    engine.send(position);
    engine.send("go depth 5");
    EXPECT_EQ(without_timing(engine.until("bestmove")), fresh);
}

// A search that has reached depth 10 long before still waits for stop; a stop that comes at
// once still answers with a legal move, and the line it shows last is that move.
TEST(UciSession, InfiniteAnswersOnlyAfterStop) {
    UciEngine engine;
    ASSERT_TRUE(engine.started());
    engine.send("position fen 7k/8/8/8/8/8/8/K7 w - - 0 1");
    engine.send("go infinite");
    EXPECT_TRUE(ends_with_line(engine.until("info depth 10", 20000), "info depth 10"));
    EXPECT_EQ(best_move(engine.until("bestmove", 500)), "");
    engine.send("stop");
    EXPECT_TRUE(legal_after("position fen 7k/8/8/8/8/8/8/K7 w - - 0 1",
                            best_move(engine.until("bestmove", 5000))));

    engine.send("position startpos");
    engine.send("go infinite");
    engine.send("stop");
    const std::vector<std::string> lines = engine.until("bestmove", 5000);
    EXPECT_TRUE(legal_after("position startpos", best_move(lines)));
    EXPECT_EQ(best_move(lines), last_after(lines, "pv"));
}

TEST(UciSession, ClockAndNodeLimits) {
    UciEngine engine;
    ASSERT_TRUE(engine.started());
    const std::string position = "position startpos moves e2e4 c7c5 g1f3";
    engine.send(position);
    Clock::time_point start = Clock::now();
    engine.send("go wtime 100000 btime 1000 winc 0 binc 0");
    std::vector<std::string> lines = engine.until("bestmove", 5000);
    EXPECT_LT(ms_since(start), 500); // Black's second counts, not White's hundred
    EXPECT_TRUE(legal_after(position, best_move(lines))) << best_move(lines);

    start = Clock::now();
    engine.send("go btime 3 wtime 3");
    lines = engine.until("bestmove", 5000);
    EXPECT_LT(ms_since(start), 100);
    EXPECT_TRUE(legal_after(position, best_move(lines))) << best_move(lines);

    engine.send("go nodes 20000");
    lines = engine.until("bestmove", 20000);
    EXPECT_TRUE(legal_after(position, best_move(lines))) << best_move(lines);
    EXPECT_LT(last_number(lines, "depth"), 10);

    // A budget holds to the node, also inside an iteration.
    for (int64_t budget : {1000, 10000, 54321}) {
        engine.send("go nodes " + std::to_string(budget));
        lines = engine.until("bestmove", 20000);
        EXPECT_TRUE(legal_after(position, best_move(lines))) << best_move(lines);
        EXPECT_GT(last_number(lines, "nodes"), budget * 99 / 100) << budget;
        EXPECT_LE(last_number(lines, "nodes"), budget * 101 / 100) << budget;
    }
}

// The speed is the nodes over the time measured: no speed before a millisecond has passed, and
// after it one that agrees with the whole milliseconds shown.
TEST(UciSession, SpeedOnlyFromTheTimeMeasured) {
    UciEngine engine;
    ASSERT_TRUE(engine.started());
    engine.send("position startpos");
    engine.send("go depth 6");
    const std::vector<std::string> lines = engine.until("bestmove", 60000);
    int timed = 0;
    for (const std::string& l : lines) {
        const std::vector<std::string> w = words_of(l);
        if (w.empty() || w[0] != "info" || l.rfind("info string", 0) == 0) continue;
        int64_t nodes = -1, nps = -1, ms = -1;
        for (size_t k = 1; k + 1 < w.size(); ++k) {
            if (w[k] == "nodes") nodes = std::stoll(w[k + 1]);
            if (w[k] == "nps") nps = std::stoll(w[k + 1]);
            if (w[k] == "time") ms = std::stoll(w[k + 1]);
        }
        ASSERT_GE(ms, 0) << l;
        EXPECT_EQ(nps >= 0, ms > 0) << l;
        if (nps < 0) continue;
        ++timed;
        EXPECT_LE(nps, nodes * 1000 / ms) << l;
        EXPECT_GE(nps, nodes * 1000 / (ms + 1)) << l;
    }
    EXPECT_GT(timed, 0) << "no line with a speed at depth 6";
}

TEST(UciSession, MateScoresAndNoMoveLeft) {
    UciEngine engine;
    ASSERT_TRUE(engine.started());
    engine.send("position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1"); // back-rank mate in one
    engine.send("go depth 3");
    std::vector<std::string> lines = engine.until("bestmove");
    EXPECT_EQ(best_move(lines), "a1a8");
    EXPECT_EQ(last_score(lines), "mate 1");
    // Black's only move is Kb8, and Rh8 mates.
    engine.send("position fen k7/8/1K6/8/8/8/8/7R b - - 0 1");
    engine.send("go depth 4");
    lines = engine.until("bestmove");
    EXPECT_EQ(best_move(lines), "a8b8");
    EXPECT_EQ(last_score(lines), "mate -1");

    engine.send("position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1 moves a1a8");
    engine.send("go depth 2");
    EXPECT_EQ(engine.until("bestmove"),
              (std::vector<std::string>{"info depth 0 score mate 0", "bestmove 0000"}));
    engine.send("position fen k7/8/1Q6/8/8/8/8/7K b - - 0 1");
    engine.send("go infinite");
    EXPECT_EQ(engine.until("bestmove", 300), std::vector<std::string>{"info depth 0 score cp 0"});
    engine.send("stop");
    EXPECT_EQ(engine.until("bestmove"), std::vector<std::string>{"bestmove 0000"});
}

// Nonsense of every kind is answered with info string where it concerns a position or a go,
// and never ends the session; the last good position is the one searched.
TEST(UciSession, BadInputIsReportedAndSurvived) {
    UciEngine engine;
    ASSERT_TRUE(engine.started());
    engine.send("position startpos moves e2e4 e7e5 e1e3 g1f3");
    EXPECT_EQ(engine.line(10000),
              "info string move 3 'e1e3' is not possible in this position; the position stays "
              "after move 2 'e7e5'");
    engine.send("position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0");
    std::optional<std::string> l = engine.line(10000);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->rfind("info string bad FEN", 0), 0u) << *l;
    engine.send("position fen 4k2R/8/8/8/8/8/8/4K3 w - - 0 1");
    l = engine.line(10000);
    ASSERT_TRUE(l);
    EXPECT_EQ(*l, "info string bad FEN (the side not to move is in check); the position is "
                  "unchanged");
    engine.send("go depth banana movetime 300");
    l = engine.line(10000);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->rfind("info string go:", 0), 0u) << *l;
    std::vector<std::string> lines = engine.until("bestmove");
    // Searched after 1. e4 e5: White to move.
    EXPECT_TRUE(legal_after("position startpos moves e2e4 e7e5", best_move(lines)))
        << best_move(lines);

    engine.send(std::string(20000, 'x') + " position startpos moves " + std::string(300, 'e'));
    engine.send("\x01\x02\xff\xfe position\tfen \x7f");
    engine.send("go movetime -5 depth 99999999999999999999999");
    lines = engine.until("bestmove", 5000);
    EXPECT_TRUE(legal_after("position startpos", best_move(lines))) << best_move(lines);
    engine.send("isready");
    EXPECT_TRUE(ends_with_line(engine.until("readyok", 10000), "readyok"));
    engine.send("quit");
    EXPECT_EQ(engine.wait_exit(10000), 0);
}

// Whatever a refused word's length, the answer quotes at most 40 characters of it; and a go
// searchmoves of many megabytes keeps only the moves it names, once each, not every word.
TEST(UciSession, RefusalsQuoteAtMostFortyCharactersAndSearchMovesKeepsItsMovesOnly) {
    const std::string nines(10'000'000, '9');
    const std::string long_word(1'000'000, 'q');
    const struct {
        std::string line;
        std::string answer_start;
    } cases[] = {
        {"setoption name MultiPV value " + nines, "info string option 'MultiPV': '999"},
        {"setoption name " + long_word + " value 1", "info string no option named 'qqq"},
        {"position startpos moves e2e4 " + long_word, "info string move 2 'qqq"},
        {"position fen 4k3/8/8/8/8/8/8/4K3 " + long_word + " - - 0 1",
         "info string bad FEN (side to move: 'qqq"},
        {"position fen 4k3/8/8/8/8/8/8/4K3 w - - " + nines + "x 1",
         "info string bad FEN (halfmove clock: '999"},
    };
    UciEngine engine;
    ASSERT_TRUE(engine.started());
    for (const auto& c : cases) {
        engine.send(c.line);
        const std::optional<std::string> l = engine.line(20000);
        ASSERT_TRUE(l) << c.answer_start;
        EXPECT_EQ(l->rfind(c.answer_start, 0), 0u) << l->substr(0, 200);
        EXPECT_LT(l->size(), 160u) << l->substr(0, 200);
        const size_t quote = l->find('\'', c.answer_start.size() - 4);
        const size_t end = l->find('\'', quote + 1);
        EXPECT_LE(end - quote - 1, 40u + 3) << "at most 40 characters and ...: " << *l;
    }
    // Four million words: one legal move among illegal ones, each said once in a short list.
    std::string line = "go depth 1 searchmoves";
    for (int i = 0; i < 2'000'000; ++i) line += " a1a1 e2e4";
    line += " h2h3 a1a2 a1a3 a1a4 a1a5 a1a6 a1a7";
    engine.send("position startpos");
    engine.send(line);
    const std::vector<std::string> lines = engine.until("bestmove", 30000);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(),
              "info string searchmoves: 'a1a1', 'a1a2', 'a1a3', 'a1a4', 'a1a5', ... (7 in all) "
              "not legal here; left out");
    EXPECT_TRUE(best_move(lines) == "e2e4" || best_move(lines) == "h2h3") << best_move(lines);
    const long peak = engine.peak_memory_kb();
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 200'000) << "kB: the line is 20 MB; words kept one by one took 14 times it";
    engine.send("quit");
    EXPECT_EQ(engine.wait_exit(10000), 0);
}

// Every way a session ends, during a search far from its end: the search answers at once with
// a legal move, and the program ends with status 0.
TEST(UciSession, EveryWayOfEndingStopsTheSearchAndAnswers) {
    enum class End { Quit, EndOfInput, Interrupt, Terminate, HangUp, QuitSignal };
    const struct {
        const char* what;
        End how;
    } cases[] = {
        {"quit", End::Quit},        {"end of input", End::EndOfInput},
        {"SIGINT", End::Interrupt}, {"SIGTERM", End::Terminate},
        {"SIGHUP", End::HangUp},    {"SIGQUIT", End::QuitSignal},
    };
    const std::string position = "position startpos moves e2e4";
    for (const auto& c : cases) {
        UciEngine engine;
        ASSERT_TRUE(engine.started());
        engine.send(position);
        engine.send("go depth 10"); // minutes
        ASSERT_EQ(engine.until("info depth 4", 20000).size() > 0, true) << c.what;
        const Clock::time_point start = Clock::now();
        switch (c.how) {
        case End::Quit:
            engine.send("quit");
            break;
        case End::EndOfInput:
            engine.close_input();
            break;
        case End::Interrupt:
            engine.signal(SIGINT);
            break;
        case End::Terminate:
            engine.signal(SIGTERM);
            break;
        case End::HangUp:
            engine.signal(SIGHUP);
            break;
        case End::QuitSignal:
            engine.signal(SIGQUIT);
            break;
        }
        const std::vector<std::string> lines = engine.until("bestmove", 10000);
        EXPECT_LT(ms_since(start), ANSWER_BOUND_MS) << c.what;
        EXPECT_TRUE(legal_after(position, best_move(lines))) << c.what << ": " << best_move(lines);
        EXPECT_EQ(engine.wait_exit(10000), 0) << c.what;
        EXPECT_LT(ms_since(start), ANSWER_BOUND_MS) << c.what;
    }
    // The input ends right after a go: it is answered, stopped before it began, with a legal
    // move.
    UciEngine engine;
    ASSERT_TRUE(engine.started());
    engine.send("position startpos");
    engine.send("go depth 10");
    engine.close_input();
    EXPECT_TRUE(legal_after("position startpos", best_move(engine.until("bestmove", 10000))));
    EXPECT_EQ(engine.wait_exit(10000), 0);
}

} // namespace
