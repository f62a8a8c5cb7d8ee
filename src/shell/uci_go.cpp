// The go command's words and the time plan. A plan never spends more than half of what is left
// on the clock, keeps the move overhead in reserve, and gives a search whose limits could not
// be read a bound all the same: whatever the client meant, it was not a search without end.
#include "shell/uci_go.h"

#include <algorithm>

#include "position/notation.h"
#include "position/state.h"

namespace {

constexpr int64_t DEFAULT_MOVES_TO_GO = 30; // moves still to play when the clock does not say
constexpr int64_t MOVETIME_LAG = 10;        // answered this much before a fixed move time ends
constexpr int64_t NUMBER_LIMIT = 1'000'000'000'000; // larger numbers are taken as this
// The longest a search may take when a number of its go command could not be read.
constexpr int64_t UNREADABLE_BOUND_MS = 1000;

bool is_square(std::string_view text) {
    return text.size() >= 2 && parse_coordinate_square(text.data()) != 0;
}

// What a word of searchmoves must look like to be taken as a move: two squares, perhaps a
// promotion letter. Whether it is a move of the position is judged when the search begins.
bool looks_like_move(std::string_view word) {
    return (word.size() == 4 || word.size() == 5) && is_square(word) && is_square(word.substr(2));
}

// The plan from the limits as given.
SearchPlan plan_from_limits(const GoLimits& limits, int16_t side_to_move, int64_t overhead) {
    SearchPlan plan;
    if (limits.depth)
        plan.depth = static_cast<int16_t>(std::clamp<int64_t>(*limits.depth, 1, MAX_SEARCH_DEPTH));
    if (limits.mate && *limits.mate > 0) {
        plan.mate = static_cast<int16_t>(std::min<int64_t>(*limits.mate, MAX_SEARCH_DEPTH));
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
    const std::optional<int64_t>& clock = side_to_move == WHITE_SIDE ? limits.wtime : limits.btime;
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

std::optional<int64_t> parse_number(std::string_view word) {
    size_t i = 0;
    const bool negative = !word.empty() && word[0] == '-';
    if (!word.empty() && (word[0] == '-' || word[0] == '+')) ++i;
    const auto digit = [&] { return i < word.size() && word[i] >= '0' && word[i] <= '9'; };
    bool any_digit = false;
    int64_t n = 0;
    for (; digit(); ++i) {
        any_digit = true;
        n = std::min(n * 10 + (word[i] - '0'), NUMBER_LIMIT);
    }
    if (i < word.size() && word[i] == '.') {
        ++i;
        for (; digit(); ++i) any_digit = true;
    }
    if (!any_digit || i != word.size()) return std::nullopt;
    return negative ? -n : n;
}

void parse_go(UciWords& words, GoLimits& g, LineProblems& problems) {
    const std::pair<std::string_view, std::optional<int64_t>*> NUMBERS[] = {
        {"depth", &g.depth}, {"movetime", &g.movetime},   {"wtime", &g.wtime},
        {"btime", &g.btime}, {"winc", &g.winc},           {"binc", &g.binc},
        {"mate", &g.mate},   {"movestogo", &g.movestogo}, {"nodes", &g.nodes},
    };
    const auto is_go_word = [&](std::string_view w) {
        return w == "infinite" || w == "ponder" || w == "searchmoves" ||
               std::any_of(std::begin(NUMBERS), std::end(NUMBERS),
                           [&](const auto& entry) { return entry.first == w; });
    };
    while (!words.done()) {
        const std::string_view word = words.take();
        if (word == "infinite") {
            g.infinite = true;
            continue;
        }
        if (word == "ponder") {
            g.ponder = true;
            continue;
        }
        if (word == "searchmoves") {
            while (!words.done() && looks_like_move(words.peek()))
                g.searchmoves.emplace_back(words.take());
            continue;
        }
        const auto named = std::find_if(std::begin(NUMBERS), std::end(NUMBERS),
                                        [&](const auto& entry) { return entry.first == word; });
        if (named == std::end(NUMBERS)) {
            problems.add([&] { return "go: unknown word " + quoted_word(word) + " ignored"; });
            continue;
        }
        const std::optional<int64_t> n = parse_number(words.peek());
        if (!n) {
            g.unreadable = true;
            problems.add([&] {
                return "go: " + quoted_word(word) +
                       " needs a number; left out, and the search kept within " +
                       std::to_string(UNREADABLE_BOUND_MS) + " ms";
            });
            // A word in the number's place is taken as the wrong number unless it is a limit
            // of its own.
            if (!words.done() && !is_go_word(words.peek())) words.take();
            continue;
        }
        *named->second = n;
        words.take();
    }
}

SearchPlan plan_search(const GoLimits& limits, int16_t side_to_move, int64_t move_overhead) {
    SearchPlan plan = plan_from_limits(limits, side_to_move, move_overhead);
    if (limits.unreadable && !plan.infinite) {
        plan.hard_ms =
            plan.hard_ms >= 0 ? std::min(plan.hard_ms, UNREADABLE_BOUND_MS) : UNREADABLE_BOUND_MS;
        plan.soft_ms = std::min(plan.soft_ms, plan.hard_ms);
    }
    return plan;
}
