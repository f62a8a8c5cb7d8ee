// The time plan: how long a search may run, and how deep, from a go command and the side to
// move.
#pragma once

#include <cstdint>

#include "search/root_search.h"
#include "uci/go.h"

// The game's largest depth setting: the iteration a go without any limit stops after.
constexpr int16_t MAX_SEARCH_DEPTH = MAX_DEPTH_SETTING;

// The part of the clock kept back by default for the way between the clock and the engine.
constexpr int64_t DEFAULT_MOVE_OVERHEAD = 50;

// How long a search may run, from a go command and the side to move.
struct SearchPlan {
    int16_t depth = MAX_SEARCH_DEPTH; // the iteration to stop after, 1..MAX_ANALYSIS_DEPTH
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
