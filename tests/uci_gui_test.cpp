// The UCI mode as GUIs use it: isready in order with the commands before it, lines that can be
// played, the ponder move, pondering, the options, go mate and searchmoves. In-process for the
// options' table, then scripted sessions with the real program over pipes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "position/rules.h"
#include "position/state.h"
#include "support/uci_engine.h"
#include "uci/command.h"
#include "uci/options.h"
#include "uci/time_plan.h"

namespace {

using Clock = std::chrono::steady_clock;

// White mates at once on the back rank (Rd8#); after the mate the principal-variation table
// used to show a stale reply.
constexpr const char* BACK_RANK = "position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1";
// White mates in two: 1. Qb8+ Rxb8 2. Rxb8#.
constexpr const char* MATE_IN_TWO = "position fen r5k1/5ppp/8/8/8/8/1Q3PPP/1R4K1 w - - 0 1";
// White mates in two: 1. Qh6+ Kxh6 2. Bxf6#.
constexpr const char* BISHOP_MATES =
    "position fen r1bq2r1/b4pk1/p1pp1p2/1p2pP2/1P2P1PB/3P4/1PPQ2P1/R3K2R w - - 0 1";
// Kings and one pawn: few moves, so the search goes deep fast.
constexpr const char* KING_AND_PAWN = "position fen 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1";

// The word after `word` in `line`, "" when there is none.
std::string after(const std::string& line, const std::string& word) {
    const std::vector<std::string> w = words_of(line);
    for (size_t k = 0; k + 1 < w.size(); ++k)
        if (w[k] == word) return w[k + 1];
    return "";
}

// The moves after "pv" in an info line.
std::string pv_of(const std::string& line) {
    const size_t at = line.find(" pv ");
    return at == std::string::npos ? "" : line.substr(at + 4);
}

std::vector<std::string> info_lines(const std::vector<std::string>& lines) {
    std::vector<std::string> infos;
    for (const std::string& l : lines)
        if (l.rfind("info ", 0) == 0 && l.rfind("info string", 0) != 0) infos.push_back(l);
    return infos;
}

// Every line reported and the ponder move can be played from the position.
void expect_playable(const std::string& position, const std::vector<std::string>& lines) {
    for (const std::string& l : info_lines(lines)) {
        if (pv_of(l).empty()) continue;
        EXPECT_TRUE(line_legal_after(position, pv_of(l))) << position << ": " << l;
    }
    const std::string best = best_move(lines);
    EXPECT_TRUE(legal_after(position, best)) << position << ": " << best;
    const std::string ponder = ponder_move(lines);
    if (!ponder.empty()) {
        EXPECT_TRUE(line_legal_after(position, best + " " + ponder)) << position << ": " << ponder;
    }
}

// --- the options, in-process ------------------------------------------------------------------

TEST(UciOptionTable, ValuesInRangeAreTakenOthersRefusedWithTheReason) {
    static_assert(MAX_ANALYSIS_DEPTH == 64); // the deepest Depth below
    const struct {
        const char* line;
        const char* problem; // empty: taken
    } cases[] = {
        {"setoption name Move Overhead value 120", ""},
        {"setoption name move overhead value 0", ""}, // names without regard to case
        {"setoption name Depth value 10", ""},
        {"setoption name MultiPV value 3", ""},
        {"setoption name Ponder value true", ""},
        {"setoption name Depth value 64", ""},
        {"setoption name Hash value 1", ""}, // declared for the clients, and fixed
        {"setoption name Threads value 1", ""},
        {"setoption name Hash value 64",
         "option 'Hash': '64' is not a whole number from 1 to 1; unchanged"},
        {"setoption name Threads value 2",
         "option 'Threads': '2' is not a whole number from 1 to 1; unchanged"},
        {"setoption name Syzygy value 1", "no option named 'Syzygy'"},
        {"setoption name Depth value 65",
         "option 'Depth': '65' is not a whole number from 1 to 64; unchanged"},
        {"setoption name Depth value 0",
         "option 'Depth': '0' is not a whole number from 1 to 64; unchanged"},
        {"setoption name MultiPV value two",
         "option 'MultiPV': 'two' is not a whole number from 1 to 256; unchanged"},
        {"setoption name Move Overhead value 2.5",
         "option 'Move Overhead': '2.5' is not a whole number from 0 to 10000; unchanged"},
        {"setoption name Ponder value yes",
         "option 'Ponder': 'yes' is not true or false; unchanged"},
        {"setoption name Depth", "option 'Depth' needs a value (a whole number from 1 to 64); "
                                 "unchanged"},
    };
    for (const auto& c : cases) {
        const UciCommand command = parse_uci_command(c.line);
        ASSERT_EQ(command.kind, UciCommandKind::SetOption) << c.line;
        UciOptions options;
        options.depth = 4;
        const UciOptions before = options;
        std::string problem;
        const bool taken = set_option(options, command.option, problem);
        EXPECT_EQ(taken, *c.problem == 0) << c.line;
        EXPECT_EQ(problem, c.problem) << c.line;
        if (!taken) {
            EXPECT_EQ(options.depth, before.depth) << c.line;
            EXPECT_EQ(options.multipv, before.multipv) << c.line;
            EXPECT_EQ(options.move_overhead, before.move_overhead) << c.line;
            EXPECT_EQ(options.ponder, before.ponder) << c.line;
        }
    }
    UciOptions options;
    std::string problem;
    ASSERT_TRUE(set_option(
        options, parse_uci_command("setoption name Move Overhead value 120").option, problem));
    EXPECT_EQ(options.move_overhead, 120);
    ASSERT_TRUE(
        set_option(options, parse_uci_command("setoption name Ponder value true").option, problem));
    EXPECT_TRUE(options.ponder);

    for (const char* bad : {"setoption", "setoption Hash value 1", "setoption name value 3"}) {
        const UciCommand command = parse_uci_command(bad);
        EXPECT_EQ(command.kind, UciCommandKind::Empty) << bad;
        EXPECT_EQ(command.problems.count, 1u) << bad;
    }
}

// Under UCI_LimitStrength the rating asked for chooses the strongest level not above it;
// without it the search is that of full strength; Depth bounds both. The levels rise in depth
// and rating, and the option's range is the table's.
TEST(UciOptionTable, StrengthLevelsFromTheRating) {
    UciOptions options;
    EXPECT_EQ(depth_limit(options), MAX_ANALYSIS_DEPTH);
    options.elo = WEAKEST_ELO;
    EXPECT_EQ(depth_limit(options), MAX_ANALYSIS_DEPTH); // the rating alone limits nothing
    options.limit_strength = true;
    const size_t levels = std::size(STRENGTH_LEVELS);
    for (size_t k = 0; k < levels; ++k) {
        const StrengthLevel& level = STRENGTH_LEVELS[k];
        options.elo = level.elo;
        EXPECT_EQ(depth_limit(options), level.depth) << level.elo;
        if (k + 1 == levels) continue;
        const StrengthLevel& next = STRENGTH_LEVELS[k + 1];
        EXPECT_LT(level.elo, next.elo);
        EXPECT_LT(level.depth, next.depth);
        options.elo = next.elo - 1;
        EXPECT_EQ(depth_limit(options), level.depth) << options.elo;
    }
    EXPECT_EQ(STRENGTH_LEVELS[levels - 1].depth, MAX_SEARCH_DEPTH); // as it was measured
    options.depth = 2;
    EXPECT_EQ(depth_limit(options), 2);

    std::string problem;
    const auto elo_set = [&](int value) {
        return set_option(
            options,
            parse_uci_command("setoption name UCI_Elo value " + std::to_string(value)).option,
            problem);
    };
    EXPECT_TRUE(elo_set(WEAKEST_ELO));
    EXPECT_TRUE(elo_set(STRONGEST_ELO));
    EXPECT_FALSE(elo_set(WEAKEST_ELO - 1));
    EXPECT_FALSE(elo_set(STRONGEST_ELO + 1));
    EXPECT_EQ(options.elo, STRONGEST_ELO);
}

// The overhead is never planned for: a move takes at most half of what is left beyond it.
TEST(UciOptionTable, TheTimePlanKeepsTheOverheadInReserve) {
    for (int64_t remaining : {0, 50, 100, 150, 300, 1000, 10000, 600000}) {
        for (int64_t overhead : {0, 50, 100, 1000}) {
            GoLimits g;
            g.wtime = remaining;
            g.winc = 100;
            const SearchPlan p = plan_search(g, WHITE_SIDE, overhead);
            const int64_t rest = std::max<int64_t>(remaining - overhead, 0);
            EXPECT_GE(p.hard_ms, 1) << remaining << " " << overhead;
            EXPECT_LE(p.hard_ms, std::max<int64_t>(rest / 2, 1)) << remaining << " " << overhead;
            EXPECT_LE(p.soft_ms, p.hard_ms) << remaining << " " << overhead;
        }
    }
    GoLimits g;
    g.wtime = 300;
    EXPECT_LE(plan_search(g, WHITE_SIDE, 100).hard_ms, 100); // 200 ms beyond the overhead
    EXPECT_GT(plan_search(g, WHITE_SIDE, 0).hard_ms, plan_search(g, WHITE_SIDE, 100).hard_ms);
}

// --- sessions ---------------------------------------------------------------------------------

// readyok comes after what the commands before it answer: a refused move, a refused FEN, a
// refused option; after ucinewgame and a FEN the next search is of that FEN.
TEST(UciOrder, ReadyokFollowsTheCommandsBeforeIt) {
    UciEngine engine;
    ASSERT_TRUE(engine.started());
    for (int round = 0; round < 20; ++round) {
        engine.send("position startpos moves e2e5");
        engine.send("isready");
        EXPECT_EQ(engine.until("readyok", 10000),
                  (std::vector<std::string>{"info string move 1 'e2e5' is not possible in this "
                                            "position; the position stays before the moves",
                                            "readyok"}));
        engine.send("ucinewgame");
        engine.send("position fen 4k3/8/8/8/8/8/8/4K2X w - - 0 1");
        engine.send("setoption name Depth value 99");
        engine.send("isready");
        const std::vector<std::string> lines = engine.until("readyok", 10000);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0].rfind("info string bad FEN", 0), 0u) << lines[0];
        EXPECT_EQ(lines[1].rfind("info string option 'Depth'", 0), 0u) << lines[1];
        EXPECT_EQ(lines[2], "readyok");
    }
    engine.send("position fen 7k/8/8/8/8/8/8/K5R1 w - - 0 1");
    engine.send("go depth 2");
    engine.send("isready");
    const std::vector<std::string> lines = engine.until("bestmove", 10000);
    expect_playable("position fen 7k/8/8/8/8/8/8/K5R1 w - - 0 1", lines);
}

// A line refused whole (a setoption or position that cannot be read) and a go with words that
// mean nothing are answered in their turn: after the answers of the commands before them, and
// after the bestmove of a search sent before them.
TEST(UciOrder, MalformedLinesAreAnsweredInTheirTurn) {
    const std::string refused_move = "info string move 3 'e1e3' is not possible in this position; "
                                     "the position stays after move 2 'e7e5'";
    const std::string no_name = "info string setoption: 'name' expected; nothing set";
    const std::string no_position =
        "info string position refused: startpos or fen expected, not 'foo'; the position is "
        "unchanged";
    const std::string unknown_word = "info string go: unknown word 'banana' ignored";
    UciEngine engine;
    ASSERT_TRUE(engine.started());
    engine.send("position startpos moves e2e4 e7e5 e1e3");
    engine.send("setoption");
    engine.send("position foo");
    engine.send("isready");
    EXPECT_EQ(engine.until("readyok", 10000),
              (std::vector<std::string>{refused_move, no_name, no_position, "readyok"}));

    engine.send("position startpos");
    engine.send("go movetime 500");
    engine.send("setoption");
    engine.send("position foo");
    engine.send("go depth 1 banana");
    std::vector<std::string> lines = engine.until("bestmove", 10000);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("bestmove", 0), 0u) << lines.back();
    for (const std::string& l : lines) EXPECT_NE(l.rfind("info string", 0), 0u) << l;
    lines = engine.until("bestmove", 10000);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
              (std::vector<std::string>{no_name, no_position, unknown_word}));
    EXPECT_TRUE(legal_after("position startpos", best_move(lines))) << best_move(lines);
}

// The line after the mate ends with it; every line of a search can be played and the ponder
// move is the line's second.
TEST(UciLines, EveryLineCanBePlayed) {
    UciEngine engine;
    ASSERT_TRUE(engine.started());
    engine.send(BACK_RANK);
    engine.send("go depth 1");
    std::vector<std::string> lines = engine.until("bestmove");
    EXPECT_EQ(best_move(lines), "d1d8");
    EXPECT_EQ(ponder_move(lines), "");
    for (const std::string& l : info_lines(lines))
        if (after(l, "score") == "mate") {
            EXPECT_EQ(pv_of(l), "d1d8") << l;
        }
    expect_playable(BACK_RANK, lines);

    const char* positions[] = {
        "position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6",
        "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "position fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "position fen 6k1/8/6K1/8/8/8/8/1Q6 w - - 0 1", // mates and stalemates near
        "position fen 7k/P7/8/8/8/8/7p/K7 b - - 0 1",   // promotions on both sides
    };
    for (const char* position : positions) {
        engine.send(position);
        engine.send("go depth 5");
        lines = engine.until("bestmove");
        expect_playable(position, lines);
        ASSERT_GE(info_lines(lines).size(), 1u);
        const std::vector<std::string> last = words_of(pv_of(info_lines(lines).back()));
        ASSERT_FALSE(last.empty()) << position;
        EXPECT_EQ(best_move(lines), last[0]) << position;
        if (last.size() >= 2) {
            EXPECT_EQ(ponder_move(lines), last[1]) << position;
        }
    }
}

// go ponder searches without answering, also after its last iteration; ponderhit turns it into
// the normal search with its clock from then on; stop answers at once.
TEST(UciPonder, AnswersOnlyAfterPonderhitOrStop) {
    UciEngine engine;
    ASSERT_TRUE(engine.started());
    const std::string position = "position startpos moves e2e4 e7e5";
    engine.send(position);
    engine.send("go ponder depth 2");
    std::vector<std::string> lines = engine.until("bestmove", 700);
    EXPECT_EQ(best_move(lines), "") << "answered while pondering";
    EXPECT_FALSE(info_lines(lines).empty()); // it did search
    Clock::time_point start = Clock::now();
    engine.send("ponderhit");
    lines = engine.until("bestmove", 10000);
    EXPECT_LT(ms_since(start), ANSWER_BOUND_MS);
    expect_playable(position, lines);

    // With a clock: none while pondering, then the plan of a go sent at the ponderhit: at most
    // half the clock, and a search deep from a second of pondering ends at the soft bound (40%
    // of 60 s / 30) with the move last confirmed, as at a stop.
    const struct {
        const char* go;
        int ponder_ms;
        int due_ms; // after the ponderhit
    } clocked[] = {
        {"go ponder wtime 2000 btime 2000", 1500, 1000 + ANSWER_BOUND_MS},
        {"go ponder wtime 60000 btime 60000", 1000, 1500},
    };
    for (const auto& c : clocked) {
        engine.send(position);
        engine.send(c.go);
        lines = engine.until("bestmove", c.ponder_ms);
        EXPECT_EQ(best_move(lines), "") << c.go << ": the clock ran while pondering";
        start = Clock::now();
        engine.send("ponderhit");
        lines = engine.until("bestmove", 10000);
        EXPECT_LT(ms_since(start), c.due_ms) << c.go;
        expect_playable(position, lines);
        EXPECT_EQ(best_move(lines), words_of(pv_of(info_lines(lines).back())).at(0)) << c.go;
    }

    engine.send(position);
    engine.send("go ponder");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    start = Clock::now();
    engine.send("stop");
    lines = engine.until("bestmove", 10000);
    EXPECT_LT(ms_since(start), ANSWER_BOUND_MS);
    expect_playable(position, lines);
    engine.send("isready");
    EXPECT_EQ(engine.line(10000), "readyok");
}

// The weakest level searches no deeper than its depth; with the strength limit off again the
// same search goes to the depth asked for.
TEST(UciOptions, LimitStrengthPlaysAtTheLevel) {
    UciEngine engine;
    ASSERT_TRUE(engine.started());
    engine.send("setoption name UCI_LimitStrength value true");
    engine.send("setoption name UCI_Elo value " + std::to_string(WEAKEST_ELO));
    engine.send("position fen 7k/8/8/8/8/8/8/K7 w - - 0 1");
    engine.send("go depth 8");
    std::vector<std::string> lines = engine.until("bestmove");
    EXPECT_EQ(after(info_lines(lines).back(), "depth"), std::to_string(STRENGTH_LEVELS[0].depth));
    engine.send("setoption name UCI_LimitStrength value false");
    engine.send("go depth 8");
    lines = engine.until("bestmove");
    EXPECT_EQ(after(info_lines(lines).back(), "depth"), "8");
}

// Move Overhead keeps its part of the clock in reserve: with 300 ms left and 100 kept, the move
// comes within 200 ms, also in a position whose first iteration is long.
TEST(UciOptions, MoveOverheadKeepsItsReserve) {
    UciEngine engine;
    ASSERT_TRUE(engine.started());
    engine.send("setoption name Move Overhead value 100");
    const char* positions[] = {
        "position startpos",
        "position fen KQQq2rk/QNQqQ1qq/1Qqn2R1/b2B1B2/2q3q1/1q3Nr1/1nQ2R2/3QQqb1 w - - 0 1",
    };
    for (const char* position : positions) {
        engine.send(position);
        engine.send("isready");
        ASSERT_EQ(engine.line(10000), "readyok");
        const Clock::time_point start = Clock::now();
        engine.send("go wtime 300 btime 300");
        const std::vector<std::string> lines = engine.until("bestmove", 10000);
        EXPECT_LT(ms_since(start), 200) << position;
        EXPECT_TRUE(legal_after(position, best_move(lines))) << position;
    }
}

// Depth bounds every search, also one that asks for more; MultiPV reports that many lines a
// depth, the best first, distinct first moves, each playable, bestmove the first.
TEST(UciOptions, DepthAndMultiPv) {
    UciEngine engine;
    ASSERT_TRUE(engine.started());
    const std::string position = "position startpos moves d2d4 g8f6 c2c4";
    engine.send("setoption name Depth value 3");
    engine.send(position);
    engine.send("go depth 8");
    std::vector<std::string> lines = engine.until("bestmove");
    EXPECT_EQ(after(info_lines(lines).back(), "depth"), "3");
    engine.send("go infinite");
    EXPECT_EQ(best_move(engine.until("bestmove", 1000)), "") << "infinite answered unasked";
    engine.send("stop");
    lines = engine.until("bestmove");
    for (const std::string& l : info_lines(lines)) EXPECT_NE(after(l, "depth"), "4") << l;

    engine.send("setoption name MultiPV value 3");
    engine.send("go");
    lines = engine.until("bestmove");
    std::vector<std::string> infos = info_lines(lines);
    ASSERT_EQ(infos.size(), 9u); // three lines at each of three depths
    for (int depth = 1; depth <= 3; ++depth) {
        std::vector<std::string> firsts;
        int previous_cp = 100000;
        for (int k = 1; k <= 3; ++k) {
            const std::string& l = infos[static_cast<size_t>((depth - 1) * 3 + k - 1)];
            EXPECT_EQ(after(l, "depth"), std::to_string(depth)) << l;
            EXPECT_EQ(after(l, "multipv"), std::to_string(k)) << l;
            ASSERT_EQ(after(l, "score"), "cp") << l;
            const int cp = std::stoi(after(l, "cp"));
            EXPECT_LE(cp, previous_cp) << l;
            previous_cp = cp;
            const std::string first = words_of(pv_of(l)).at(0);
            for (const std::string& f : firsts) EXPECT_NE(first, f) << l;
            firsts.push_back(first);
        }
    }
    EXPECT_EQ(best_move(lines), words_of(pv_of(infos[6])).at(0));
    expect_playable(position, lines);

    // More lines than legal moves: each move once.
    engine.send("setoption name MultiPV value 50");
    engine.send("position fen 7k/8/8/8/8/8/8/K7 w - - 0 1");
    engine.send("go depth 2");
    lines = engine.until("bestmove");
    EXPECT_EQ(info_lines(lines).size(), 6u); // three king moves at two depths
    expect_playable("position fen 7k/8/8/8/8/8/8/K7 w - - 0 1", lines);
}

// Analysis goes past the game's depth 10: go depth answers at the depth asked for, and an
// infinite search goes on deepening until it is stopped.
TEST(UciGo, AnalysisGoesPastTheGamesDepth) {
    UciEngine engine;
    ASSERT_TRUE(engine.started());
    engine.send(KING_AND_PAWN);
    engine.send("go depth 14");
    std::vector<std::string> lines = engine.until("bestmove");
    EXPECT_EQ(after(info_lines(lines).back(), "depth"), "14");
    expect_playable(KING_AND_PAWN, lines);

    engine.send("go infinite");
    int deepest = 0;
    const Clock::time_point start = Clock::now();
    while (deepest <= 12 && ms_since(start) < 20000) {
        const std::optional<std::string> l = engine.line(20000);
        if (!l) break;
        const std::string depth = after(*l, "depth");
        if (!depth.empty()) deepest = std::max(deepest, std::stoi(depth));
        EXPECT_NE(l->rfind("bestmove", 0), 0u) << "infinite answered unasked";
    }
    EXPECT_GT(deepest, 12);
    engine.send("stop");
    lines = engine.until("bestmove");
    expect_playable(KING_AND_PAWN, lines);
}

// go mate answers at the iteration that proves the mate; go searchmoves searches only the moves
// it names, with every other limit and with MultiPV.
TEST(UciGo, MateAndSearchmoves) {
    UciEngine engine;
    ASSERT_TRUE(engine.started());
    engine.send(BACK_RANK);
    Clock::time_point start = Clock::now();
    engine.send("go mate 1");
    std::vector<std::string> lines = engine.until("bestmove");
    EXPECT_LT(ms_since(start), 300);
    EXPECT_EQ(best_move(lines), "d1d8");
    EXPECT_EQ(after(info_lines(lines).back(), "depth"), "1");
    EXPECT_EQ(after(info_lines(lines).back(), "mate"), "1");

    // A mate is reported to its end, also one whose last move only the capture search saw
    // (Qh6+ Kxh6 Bxf6#: found at depth 2).
    for (const char* position : {MATE_IN_TWO, BISHOP_MATES}) {
        engine.send(position);
        engine.send("go mate 2");
        lines = engine.until("bestmove");
        const std::string last = info_lines(lines).back();
        EXPECT_EQ(after(last, "score"), "mate") << position;
        EXPECT_EQ(after(last, "mate"), "2") << position;
        EXPECT_LE(std::stoi(after(last, "depth")), 3) << position;
        expect_playable(position, lines);
        EXPECT_EQ(words_of(pv_of(last)).size(), 3u) << last;
        ASSERT_TRUE(line_legal_after(position, pv_of(last))) << last;
        EXPECT_FALSE(has_legal_move()) << last;
        EXPECT_TRUE(side_to_move_in_check()) << last;
    }

    const std::string position = "position startpos";
    engine.send(position);
    engine.send("go depth 3 searchmoves a2a3");
    lines = engine.until("bestmove");
    EXPECT_EQ(best_move(lines), "a2a3");
    for (const std::string& l : info_lines(lines)) EXPECT_EQ(pv_of(l).rfind("a2a3", 0), 0u) << l;
    expect_playable(position, lines);

    engine.send("go depth 2 searchmoves h2h4 e2e5 g1f3");
    lines = engine.until("bestmove");
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "info string searchmoves: 'e2e5' not legal here; left out"),
              lines.end());
    EXPECT_TRUE(best_move(lines) == "h2h4" || best_move(lines) == "g1f3") << best_move(lines);

    engine.send("go depth 2 searchmoves e2e5");
    lines = engine.until("bestmove");
    EXPECT_EQ(lines.front(), "info string searchmoves names no legal move here; all moves are "
                             "searched");
    expect_playable(position, lines);

    engine.send("setoption name MultiPV value 2");
    engine.send("go depth 2 searchmoves b1c3 b2b3 g2g4");
    lines = engine.until("bestmove");
    for (const std::string& l : info_lines(lines)) {
        const std::string first = words_of(pv_of(l)).at(0);
        EXPECT_TRUE(first == "b1c3" || first == "b2b3" || first == "g2g4") << l;
    }
    EXPECT_EQ(info_lines(lines).size(), 4u);
}

} // namespace
