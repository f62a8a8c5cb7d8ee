// The go command of the Universal Chess Interface: its words, and the time a search may take.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/uci_problems.h"
#include "shell/uci_words.h"

// The limits of a go command, as given; a missing number stays empty.
struct GoLimits {
    std::optional<int64_t> depth;
    std::optional<int64_t> movetime; // milliseconds
    std::optional<int64_t> wtime;    // White's remaining time, milliseconds
    std::optional<int64_t> btime;
    std::optional<int64_t> winc; // increment per move, milliseconds
    std::optional<int64_t> binc;
    std::optional<int64_t> movestogo;
    std::optional<int64_t> nodes;
    std::optional<int64_t> mate;          // answer once a mate in this many moves is proved
    std::vector<std::string> searchmoves; // only these root moves, in coordinates
    bool infinite = false;
    bool ponder = false;     // search the expected reply's position until ponderhit or stop
    bool unreadable = false; // a limit's number could not be read: the search gets a safe bound
};

// Reads the words after "go" into `limits`; what is not understood is said in `problems`.
void parse_go(UciWords& words, GoLimits& limits, LineProblems& problems);

// A number as clients write it: a sign or none, digits, perhaps a fraction, which is cut off
// (times in milliseconds such as 9646.4), of any length, clamped to +-10^12. Nothing when the
// word is not such a number.
std::optional<int64_t> parse_number(std::string_view word);

// The deepest iteration a search runs (the game's largest depth setting).
constexpr int16_t MAX_SEARCH_DEPTH = 10;

// The part of the clock kept back by default for the way between the clock and the engine.
constexpr int64_t DEFAULT_MOVE_OVERHEAD = 50;

// How long a search may run, from a go command and the side to move.
struct SearchPlan {
    int16_t depth = MAX_SEARCH_DEPTH; // the iteration to stop after, 1..10
    bool infinite = false;            // after the last iteration, wait for stop before answering
    int64_t soft_ms = -1;             // no new iteration begins after this (-1: no limit)
    int64_t hard_ms = -1;             // the search is stopped at this time (-1: no limit)
    int64_t nodes = -1;               // no root move begins after this many nodes (-1: no limit)
    int16_t mate = 0; // answer once an iteration proves a mate in this many moves or fewer
};
// `move_overhead` milliseconds of the clock are never planned for: they are the lag of the
// client, its server and the operating system that the engine's own clock does not see.
SearchPlan plan_search(const GoLimits& limits, int16_t side_to_move,
                       int64_t move_overhead = DEFAULT_MOVE_OVERHEAD);
