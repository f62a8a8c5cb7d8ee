// The go command of the Universal Chess Interface: its words. The time a search may take is
// planned from them in time_plan.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "uci/line_problems.h"
#include "uci/search_moves.h"
#include "uci/words.h"

// The limits of a go command, as given; a missing number stays empty, and a depth or move time
// beyond what a search can take is taken at the nearest it can.
struct GoLimits {
    std::optional<int64_t> depth;
    std::optional<int64_t> movetime; // milliseconds
    std::optional<int64_t> wtime;    // White's remaining time, milliseconds
    std::optional<int64_t> btime;
    std::optional<int64_t> winc; // increment per move, milliseconds
    std::optional<int64_t> binc;
    std::optional<int64_t> movestogo;
    std::optional<int64_t> nodes;
    std::optional<int64_t> mate; // answer once a mate in this many moves is proved
    NamedMoves searchmoves;      // only these root moves, in coordinates
    bool infinite = false;
    bool ponder = false;     // search the expected reply's position until ponderhit or stop
    bool unreadable = false; // a limit's number could not be read: the search gets a safe bound
};

// Reads the words after "go" into `limits`; what is not understood, or not taken as given, is
// said in `problems`.
void parse_go(UciWords& words, GoLimits& limits, LineProblems& problems);

// A number as clients write it: a sign or none, digits, perhaps a fraction, which is cut off
// (times in milliseconds such as 9646.4), of any length, clamped to +-10^12. Nothing when the
// word is not such a number.
std::optional<int64_t> parse_number(std::string_view word);

// The longest a search may take when a number of its go command could not be read.
constexpr int64_t UNREADABLE_BOUND_MS = 1000;
