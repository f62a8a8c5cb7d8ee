// The UCI mode under pressure, as the fuzzers cannot try it (they search two plies under a
// watchdog): random legal positions with up to 16 pieces a side, heavy in queens, each searched
// in one session with a small move time, a small clock, or without end and stopped at a random
// moment, with isready sent at a random moment of the search. It fails when a bestmove comes
// late past its bound, is illegal or does not come, when a reported line or the ponder move
// cannot be played, or when isready goes unanswered.
//
// The bounds are generous, for a loaded machine and the sanitizers. The same run measures the
// real figures of a build: tools/uci_latency.sh runs it on the Release build with more
// positions (ZUBRO_STRESS_POSITIONS) and prints the largest latencies it saw.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "position/fen.h"
#include "position/rules.h"
#include "support/game_harness.h"
#include "support/uci_engine.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int DEFAULT_POSITIONS = 60;
constexpr unsigned DEFAULT_SEED = 12;
// How late an answer due at once (readyok; bestmove after stop) or due at the end of the move
// time may be. The faults this guards against took seconds in the first iteration alone.
constexpr double BOUND_MS = 500;
constexpr int GIVE_UP_MS = 60000; // an answer later than this counts as missing

int setting(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != 0 ? std::atoi(text) : fallback;
}

double ms_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// A position a game could not reach but the session must take: kings anywhere they are not in
// contact, 12 to 15 more pieces a side of which more than half are queens, no pawn on the first or
// last rank, and the side not to move not in check. Checked by the game's own FEN reader.
std::string random_position(std::mt19937& rng) {
    const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    for (;;) {
        char squares[64];
        std::fill(std::begin(squares), std::end(squares), '.');
        const auto place = [&](char piece) {
            for (;;) {
                const int sq = below(64);
                const int rank = sq / 8;
                if (squares[sq] != '.') continue;
                if ((piece == 'P' || piece == 'p') && (rank == 0 || rank == 7)) continue;
                squares[sq] = piece;
                return;
            }
        };
        for (const bool white : {true, false}) {
            place(white ? 'K' : 'k');
            const int others = 12 + below(4);
            for (int k = 0; k < others; ++k) {
                static constexpr char KINDS[] = "QQQQQQQRRBNP";
                const char kind = KINDS[below(sizeof KINDS - 1)];
                place(white ? kind : static_cast<char>(kind - 'A' + 'a'));
            }
        }
        std::string fen;
        for (int rank = 7; rank >= 0; --rank) {
            int empty = 0;
            for (int file = 0; file < 8; ++file) {
                const char c = squares[rank * 8 + file];
                if (c == '.') {
                    ++empty;
                    continue;
                }
                if (empty > 0) fen += static_cast<char>('0' + empty);
                empty = 0;
                fen += c;
            }
            if (empty > 0) fen += static_cast<char>('0' + empty);
            if (rank > 0) fen += '/';
        }
        fen += below(2) == 0 ? " w - - 0 1" : " b - - 0 1";
        reset_game();
        std::string error;
        if (load_fen(fen, error) && !king_capturable()) return "position fen " + fen;
    }
}

// What came back, and when.
struct Answers {
    std::optional<Clock::time_point> readyok;
    std::optional<Clock::time_point> bestmove;
    std::string move;
    std::string ponder;
    std::vector<std::string> lines; // the pv of every info line
};

// Reads what the engine says until `until`, or sooner once `enough` holds.
template <typename Enough>
void listen(UciEngine& engine, Answers& answers, Clock::time_point until, Enough enough) {
    while (!enough()) {
        const int left = std::max(0, static_cast<int>(ms_between(Clock::now(), until) + 1));
        const std::optional<std::string> line = engine.line(left);
        if (!line) return;
        if (*line == "readyok" && !answers.readyok) answers.readyok = engine.last_line_time();
        if (line->rfind("bestmove ", 0) == 0) {
            answers.bestmove = engine.last_line_time();
            answers.move = best_move({*line});
            answers.ponder = ponder_move({*line});
        }
        const size_t pv = line->find(" pv ");
        if (line->rfind("info ", 0) == 0 && pv != std::string::npos)
            answers.lines.push_back(line->substr(pv + 4));
    }
}

// The largest figure seen, with the case it came from.
struct Worst {
    explicit Worst(const char* name) : what(name) {}
    const char* what;
    double ms = 0;
    std::string where;
    int count = 0;
    void see(double value, const std::string& at) {
        if (count++ > 0 && value <= ms) return;
        ms = value;
        where = at;
    }
    void print() const {
        if (count == 0) {
            std::printf("%-32s none\n", what);
            return;
        }
        std::printf("%-32s %8.1f ms, largest of %d (%s)\n", what, ms, count, where.c_str());
    }
};

TEST(UciStress, HeavyPositionsAlwaysAnswerInTime) {
    const int positions = setting("ZUBRO_STRESS_POSITIONS", DEFAULT_POSITIONS);
    std::mt19937 rng(static_cast<unsigned>(setting("ZUBRO_STRESS_SEED", DEFAULT_SEED)));
    const auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(rng);
    };
    Worst stop{"stop -> bestmove"};
    Worst ready{"isready -> readyok (searching)"};
    Worst movetime{"bestmove past movetime"};
    Worst clock{"bestmove past half the clock"};

    UciEngine engine;
    ASSERT_TRUE(engine.started());
    for (int n = 0; n < positions; ++n) {
        const std::string position = random_position(rng);
        engine.send(position);
        engine.send("isready");
        Answers synced;
        listen(engine, synced, Clock::now() + std::chrono::milliseconds(GIVE_UP_MS),
               [&] { return synced.readyok.has_value(); });
        ASSERT_TRUE(synced.readyok) << position << ": no readyok between searches";

        // Which bound, and when isready and stop are sent after the go.
        const int kind = between(0, 9);
        std::string go;
        double due_ms = 0; // the time the bound allows, from the go
        int stop_at = -1;
        if (kind < 4) {
            const int ms = between(10, 200);
            go = "go movetime " + std::to_string(ms);
            due_ms = ms;
        } else if (kind < 6) {
            const int ms = between(100, 3000);
            go = "go wtime " + std::to_string(ms) + " btime " + std::to_string(ms);
            due_ms = ms / 2.0;
        } else {
            go = kind < 8 ? "go infinite" : "go depth 10";
            stop_at = between(0, 300);
        }
        const int ready_at = between(0, std::max(static_cast<int>(due_ms), stop_at));
        const std::string what = position + " / " + go;

        Answers answers;
        const Clock::time_point go_sent = Clock::now();
        engine.send(go);
        listen(engine, answers, go_sent + std::chrono::milliseconds(ready_at),
               [&] { return answers.bestmove.has_value(); });
        const bool searching = !answers.bestmove;
        const Clock::time_point ready_sent = Clock::now();
        engine.send("isready");
        std::optional<Clock::time_point> stop_sent;
        if (stop_at >= 0) {
            listen(engine, answers, go_sent + std::chrono::milliseconds(stop_at),
                   [&] { return answers.bestmove.has_value(); });
            stop_sent = Clock::now();
            engine.send("stop");
        }
        listen(engine, answers, Clock::now() + std::chrono::milliseconds(GIVE_UP_MS),
               [&] { return answers.readyok && answers.bestmove; });

        ASSERT_TRUE(answers.readyok) << what << ": isready unanswered";
        const double ready_ms = ms_between(ready_sent, *answers.readyok);
        if (searching) ready.see(ready_ms, what);
        EXPECT_LT(ready_ms, BOUND_MS) << what;
        ASSERT_TRUE(answers.bestmove) << what << ": no bestmove";
        EXPECT_TRUE(legal_after(position, answers.move)) << what << ": bestmove " << answers.move;
        if (!answers.ponder.empty()) {
            EXPECT_TRUE(line_legal_after(position, answers.move + " " + answers.ponder))
                << what << ": ponder " << answers.ponder;
        }
        for (const std::string& line : answers.lines)
            EXPECT_TRUE(line_legal_after(position, line)) << what << ": pv " << line;
        if (stop_sent) {
            const double late = ms_between(*stop_sent, *answers.bestmove);
            if (*answers.bestmove > *stop_sent) stop.see(late, what);
            EXPECT_LT(late, BOUND_MS) << what;
            continue;
        }
        const double late = ms_between(go_sent, *answers.bestmove) - due_ms;
        (kind < 4 ? movetime : clock).see(late, what);
        EXPECT_LT(late, BOUND_MS) << what;
    }
    engine.send("quit");
    EXPECT_EQ(engine.wait_exit(10000), 0);
    std::printf("%d positions\n", positions);
    for (const Worst* w : {&stop, &ready, &movetime, &clock}) w->print();
}

// A line of ten megabytes of words that mean nothing: one info string answers it all, its
// first problem and how many more, and an isready sent behind it is answered at once after
// the line's end (the line is written on a thread of its own while the answers are read). The
// Release build answers within 100 ms (tools/fault_runs/uci_long_line.py); the bound here is
// the generous one of the sanitizers, against the seconds the fault took.
TEST(UciStress, ALongLineOfNonsenseGetsOneAnswerAndIsReadyFollowsAtOnce) {
    constexpr size_t LINE_BYTES = 10'000'000;
    std::string nonsense = "go depth 1";
    nonsense.reserve(LINE_BYTES + 3);
    while (nonsense.size() < LINE_BYTES) nonsense += " go";
    const size_t words = (nonsense.size() - 10) / 3;

    UciEngine engine;
    ASSERT_TRUE(engine.started());
    Clock::time_point line_end;
    std::thread writer([&] {
        engine.send(nonsense);
        line_end = Clock::now();
        engine.send("isready");
    });
    std::vector<std::string> lines = engine.until("readyok", GIVE_UP_MS);
    const Clock::time_point ready = engine.last_line_time();
    writer.join();
    ASSERT_FALSE(lines.empty());
    ASSERT_EQ(lines.back(), "readyok");
    EXPECT_LT(ms_between(line_end, ready), BOUND_MS);
    const auto answered = [&] {
        return std::any_of(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.rfind("bestmove", 0) == 0; });
    };
    if (!answered()) {
        const std::vector<std::string> rest = engine.until("bestmove", GIVE_UP_MS);
        lines.insert(lines.end(), rest.begin(), rest.end());
    }
    EXPECT_TRUE(answered()) << "the go itself still stands";
    const auto info_strings = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("info string", 0) == 0;
    });
    EXPECT_EQ(info_strings, 1) << lines.size() << " lines";
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "info string go: unknown word 'go' ignored (and " +
                            std::to_string(words - 1) + " more problems on the line)"),
              lines.end());
    engine.send("quit");
    EXPECT_EQ(engine.wait_exit(10000), 0);
}

} // namespace
