// One search of the UCI mode, from a go command: the game's root search with hooks that report
// in the protocol's words, the lines played out so that each is legal, the best root moves in
// several lines (MultiPV), searchmoves and a search for a mate.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "uci/search_moves.h"
#include "uci/time_plan.h"

// When the plan's time began: at the go, or for a pondering search at the ponderhit, before
// which it has no clock at all. Written by the thread that reads the commands, read by the
// search and by the watch of its clock.
class PlanClock {
public:
    using Clock = std::chrono::steady_clock;
    void begin(bool pondering);
    void ponderhit();
    bool pondering() const { return pondering_.load(); }
    // Whether the search began by pondering (and so may be deep in an iteration at its start).
    bool pondered() const { return pondered_.load(); }
    Clock::time_point start() const { return Clock::time_point(Clock::duration(start_.load())); }
    int64_t elapsed_ms() const;

private:
    std::atomic<bool> pondering_{false};
    std::atomic<bool> pondered_{false};
    std::atomic<Clock::rep> start_{0};
};

struct SearchRequest {
    SearchPlan plan;
    int16_t lines = 1;      // how many best root moves to report (MultiPV)
    NamedMoves searchmoves; // only these root moves (empty: all)
};

struct SearchAnswer {
    std::string best;   // the move in coordinates, "0000" when there is no legal move
    std::string ponder; // the reply the line expects, empty when it has none
};

using LineSender = void (*)(const std::string& line);

// Searches the position at ply 0 as asked, sending the info lines through `send`, and returns
// the answer. A stop reaches it through search_abort; the plan's soft limit and node budget it
// keeps itself, the hard limit is the caller's to watch. Leaves the position as it was.
SearchAnswer search_position(const SearchRequest& request, const PlanClock& clock, LineSender send);
