// The time plan. A plan never spends more than half of what is left on the clock, keeps the
// move overhead in reserve, and gives a search whose limits could not be read a bound all the
// same: whatever the client meant, it was not a search without end.
#include "uci/time_plan.h"

#include <algorithm>

#include "position/state.h"

namespace {

constexpr int64_t DEFAULT_MOVES_TO_GO = 30; // moves still to play when the clock does not say
constexpr int64_t MOVETIME_LAG = 10;        // answered this much before a fixed move time ends

// The most moves a mate asked for may have: its 2n - 1 plies within the deepest iteration.
constexpr int16_t MOST_MATE_MOVES = (MAX_ANALYSIS_DEPTH + 1) / 2;

const std::optional<int64_t>& own_clock(const GoLimits& limits, int16_t side_to_move) {
    return side_to_move == WHITE_SIDE ? limits.wtime : limits.btime;
}

// Whether the go names any limit for the side to move; one that names none stops at the
// game's largest depth.
bool has_limit(const GoLimits& limits, int16_t side_to_move) {
    return limits.depth || limits.movetime || limits.nodes || (limits.mate && *limits.mate > 0) ||
           limits.infinite || own_clock(limits, side_to_move);
}

// The plan from the limits as given.
SearchPlan plan_from_limits(const GoLimits& limits, int16_t side_to_move, int64_t overhead) {
    SearchPlan plan;
    // With a limit of its own, the search goes as deep as that lets it.
    if (has_limit(limits, side_to_move)) plan.depth = MAX_ANALYSIS_DEPTH;
    if (limits.depth)
        plan.depth =
            static_cast<int16_t>(std::clamp<int64_t>(*limits.depth, 1, MAX_ANALYSIS_DEPTH));
    if (limits.mate && *limits.mate > 0) {
        plan.mate = static_cast<int16_t>(std::min<int64_t>(*limits.mate, MOST_MATE_MOVES));
        // A mate in n moves is found by a full-width search of 2n - 1 plies; beyond that an
        // iteration proves no more of what was asked.
        plan.depth = std::min<int16_t>(plan.depth, static_cast<int16_t>(2 * plan.mate - 1));
    }
    if (limits.infinite) {
        plan.infinite = true;
        return plan;
    }
    if (limits.nodes) plan.nodes = std::max<int64_t>(*limits.nodes, 0);
    if (limits.movetime) {
        const int64_t t = std::max<int64_t>(*limits.movetime, 0);
        plan.hard_ms = std::max<int64_t>({t - MOVETIME_LAG, t / 2, 1});
        return plan;
    }
    const std::optional<int64_t>& clock = own_clock(limits, side_to_move);
    if (!clock) return plan;
    const std::optional<int64_t>& increment =
        side_to_move == WHITE_SIDE ? limits.winc : limits.binc;
    const int64_t remaining = std::max<int64_t>(*clock, 0);
    const int64_t inc = std::max<int64_t>(increment.value_or(0), 0);
    const int64_t moves_to_go =
        limits.movestogo && *limits.movestogo > 0 ? *limits.movestogo : DEFAULT_MOVES_TO_GO;

    // A share of what is left beyond the overhead plus most of the increment, never more than
    // half of it.
    const int64_t safe = std::max<int64_t>(remaining - std::max<int64_t>(overhead, 0), 0);
    const int64_t share = std::min(safe / moves_to_go + inc * 3 / 4, safe / 2);
    // An iteration begun after 40% of the share seldom ends within it; one begun before may run
    // on to three shares, but the search never takes more than half the clock.
    plan.soft_ms = share * 2 / 5;
    plan.hard_ms = std::max<int64_t>(std::min(share * 3, safe / 2), 1);
    return plan;
}

} // namespace

SearchPlan plan_search(const GoLimits& limits, int16_t side_to_move, int64_t move_overhead) {
    SearchPlan plan = plan_from_limits(limits, side_to_move, move_overhead);
    if (limits.unreadable && !plan.infinite) {
        plan.hard_ms =
            plan.hard_ms >= 0 ? std::min(plan.hard_ms, UNREADABLE_BOUND_MS) : UNREADABLE_BOUND_MS;
        plan.soft_ms = std::min(plan.soft_ms, plan.hard_ms);
    }
    return plan;
}
