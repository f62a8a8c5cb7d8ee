// One go of the UCI mode. With one line the search is the game's own root search, watched by
// hooks that report each new best move and each iteration, so that it visits exactly the nodes
// the game would. With several lines (MultiPV) every iteration depth is searched once per
// line, each time without the root moves of the lines before it: the K-th line is then the
// best of what remains, its value exact. searchmoves and the lines' exclusions both work by
// keeping only some root moves at the front of the root list.
#include "uci/go_search.h"

#include <algorithm>

#include "position/movegen.h"
#include "position/rules.h"
#include "position/state.h"
#include "search/root_search.h"
#include "search/score.h"
#include "search/search.h"
#include "uci/search_report.h"
#include "uci/time_plan.h"

void PlanClock::begin(bool pondering) {
    start_.store(Clock::now().time_since_epoch().count());
    pondering_.store(pondering);
    pondered_.store(pondering);
}

void PlanClock::ponderhit() {
    start_.store(Clock::now().time_since_epoch().count());
    pondering_.store(false);
}

int64_t PlanClock::elapsed_ms() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start()).count();
}

namespace {

using Clock = std::chrono::steady_clock;

bool same_move(const Move& a, const Move& b) {
    return a.from == b.from && a.to == b.to && a.promotion == b.promotion;
}

// One reported line: its first move, value and the whole line played out.
struct Line {
    Move move{};
    int16_t value = 0;
    std::vector<std::string> moves;
};

// Everything one go keeps while it searches; the hooks' context.
struct UciSearch {
    const SearchRequest& request;
    const PlanClock& clock;
    LineSender send;
    Clock::time_point started = Clock::now();
    // The root moves that may be searched (empty: all) and those left out for the lines
    // already found at this depth.
    std::vector<Move> candidates;
    std::vector<Move> excluded;
    int16_t searched = 0; // root records searched: 0 .. searched - 1
    bool first_iteration_done = false;
    bool iteration_beginning = false; // no root move of the current iteration searched yet
    bool mate_proved = false;
    int16_t reported_depth = 0;
    int64_t earlier_nodes = 0; // of the finished root searches of this go (MultiPV)
};

int64_t elapsed_us(const UciSearch& s) {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - s.started).count();
}

constexpr int64_t MICROSECONDS_PER_MS = 1000;
constexpr int64_t MICROSECONDS_PER_SECOND = 1'000'000;

// "info depth 4 [multipv 2] score cp 12 nodes 6024 nps 1204800 time 5 pv e7e5 g1f3 ...".
// Without a depth (0) the line has no depth and no score: the move was not confirmed. The speed
// is measured in microseconds, and left out before a millisecond has passed: so soon it would
// be a guess.
void send_info(UciSearch& s, int16_t depth, int16_t line, int16_t value,
               const std::vector<std::string>& pv) {
    const int64_t us = elapsed_us(s);
    const int64_t nodes = s.earlier_nodes + node_count;
    std::string text = "info";
    if (depth > 0) {
        text += " depth " + std::to_string(depth);
        if (line > 0) text += " multipv " + std::to_string(line);
        text += " score " + score_text(value);
    }
    text += " nodes " + std::to_string(nodes);
    if (us >= MICROSECONDS_PER_MS)
        text += " nps " + std::to_string(nodes * MICROSECONDS_PER_SECOND / us);
    text += " time " + std::to_string(us / MICROSECONDS_PER_MS);
    if (!pv.empty()) text += " pv " + joined(pv);
    s.send(text);
    if (depth > 0) s.reported_depth = depth;
}

// A mate in the number of moves asked for, or fewer.
bool proves_mate(const SearchPlan& plan, int16_t value) {
    return plan.mate > 0 && value >= MATE_BOUND && moves_to_mate(value) <= plan.mate;
}

bool wanted(const UciSearch& s, const Move& m) {
    const auto same = [&](const Move& other) { return same_move(m, other); };
    if (!s.candidates.empty() && std::none_of(s.candidates.begin(), s.candidates.end(), same))
        return false;
    return std::none_of(s.excluded.begin(), s.excluded.end(), same);
}

// --- hooks ------------------------------------------------------------------------------------

// The go a hook is called for: the context the root search passes back to every hook.
UciSearch& hooked_search(void* context) { return *static_cast<UciSearch*>(context); }

// The wanted root moves move to the front, in the generator's order.
int16_t keep_wanted(void* context, int16_t count) {
    UciSearch& s = hooked_search(context);
    int16_t kept = 0;
    for (int16_t r = 0; r < count; ++r) {
        if (!wanted(s, move_list[r])) continue;
        std::rotate(move_list + kept, move_list + r, move_list + r + 1);
        ++kept;
    }
    s.searched = kept;
    return kept;
}

void on_iteration_start(void* context, int16_t, int16_t, int16_t) {
    hooked_search(context).iteration_beginning = true;
}

void on_root_move(void* context, int16_t) { hooked_search(context).iteration_beginning = false; }

// Polled before every root move: a stop, a mate proved, or, once an iteration has confirmed a
// move, the node budget spent or too little time left for a new iteration to finish (never
// while pondering: that search has no clock yet).
bool on_stop_requested(void* context) {
    UciSearch& s = hooked_search(context);
    if (search_abort.load() || s.mate_proved) return true;
    if (!s.first_iteration_done) return false;
    const SearchPlan& plan = s.request.plan;
    if (plan.nodes >= 0 && node_count >= plan.nodes) return true;
    return s.iteration_beginning && plan.soft_ms >= 0 && !s.clock.pondering() &&
           s.clock.elapsed_ms() > plan.soft_ms;
}

// An illegal first root move is confirmed as best until a legal one beats it; a client is not
// shown such a line.
void on_new_best(void* context, const ThinkInfo& info) {
    if (info.value <= ILLEGAL_ROOT_MOVE) return;
    UciSearch& s = hooked_search(context);
    send_info(s, info.depth, 0, info.value, legal_line(move_list[info.index], info.value));
}

void on_iteration_end(void* context, const ThinkInfo& info) {
    UciSearch& s = hooked_search(context);
    s.first_iteration_done = true;
    if (proves_mate(s.request.plan, info.value)) s.mate_proved = true;
    send_info(s, info.depth, 0, info.value, legal_line(move_list[0], info.value));
}

// --- the answer -------------------------------------------------------------------------------

// The move answered when the search was stopped before it confirmed a legal one: a root move
// that had already beaten the confirmed one on the null window, else the first legal searched
// root move.
int16_t unconfirmed_record(const ThinkResult& result, int16_t searched) {
    if (result.challenger >= 0 && is_legal_move(result.challenger)) return result.challenger;
    for (int16_t i = 0; i < searched; ++i)
        if (is_legal_move(i)) return i;
    return 0; // not reached: the search is begun only with a legal move
}

SearchAnswer answer_of(const Move& move, const std::vector<std::string>& line) {
    return {coordinate_text(move), line.size() >= 2 ? line[1] : std::string()};
}

// That move, reported without depth or score, and answered without a ponder move.
SearchAnswer unconfirmed_answer(UciSearch& s, const ThinkResult& result) {
    const Move move = move_list[unconfirmed_record(result, s.searched)];
    send_info(s, 0, 0, 0, {coordinate_text(move)});
    return answer_of(move, {});
}

// The legal root moves, of those searchmoves names when it names any; the words that are no
// legal move here are said once, the list of them cut short.
std::vector<Move> legal_candidates(const NamedMoves& searchmoves, LineSender send) {
    generate_moves(1);
    std::vector<Move> all;
    for (int16_t r = first_move[0]; r < first_move[1]; ++r)
        if (is_legal_move(r)) all.push_back(move_list[r]);
    if (searchmoves.empty()) return all;
    std::vector<std::string> texts;
    for (const Move& m : all) texts.push_back(coordinate_text(m));
    std::string not_legal;
    size_t not_legal_count = 0;
    std::vector<Move> named;
    for (size_t i : searchmoves.pick(texts, not_legal, not_legal_count)) named.push_back(all[i]);
    if (named.empty()) {
        send("info string searchmoves names no legal move here; all moves are searched");
        return all;
    }
    if (not_legal_count == 0) return named;
    const bool cut =
        not_legal.size() >= 3 && not_legal.compare(not_legal.size() - 3, 3, "...") == 0;
    const std::string how_many = cut ? " (" + std::to_string(not_legal_count) + " in all)" : "";
    send("info string searchmoves: " + not_legal + how_many + " not legal here; left out");
    return named;
}

void prepare_think(UciSearch& s, ThinkHooks& hooks, int16_t depth, int64_t node_budget) {
    search_depth = depth;
    search_node_limit = node_budget >= 0 ? node_budget : INT64_MAX;
    hooks.context = &s;
    if (!s.candidates.empty() || !s.excluded.empty()) hooks.root_moves = keep_wanted;
}

// One line: the game's root search, reported as it goes.
SearchAnswer search_one_line(UciSearch& s) {
    ThinkHooks hooks;
    prepare_think(s, hooks, s.request.plan.depth, s.request.plan.nodes);
    hooks.stop_requested = on_stop_requested;
    hooks.iteration_start = on_iteration_start;
    hooks.root_move = on_root_move;
    hooks.new_best = on_new_best;
    hooks.iteration_end = on_iteration_end;
    const ThinkResult result = think(hooks);
    if (!hooks.root_moves) s.searched = first_move[1];

    const bool confirmed = result.has_best && result.value > ILLEGAL_ROOT_MOVE;
    if (!confirmed) return unconfirmed_answer(s, result);
    const std::vector<std::string> line = legal_line(move_list[0], result.value);
    // Stopped inside an iteration: the line as it stands, with the nodes of the whole search.
    if (result.stopped && !s.mate_proved) send_info(s, s.reported_depth, 0, result.value, line);
    return answer_of(move_list[0], line);
}

// Whether a new depth may begin: not after a stop, a mate proved, the node budget or the soft
// time limit.
bool may_deepen(const UciSearch& s) {
    const SearchPlan& plan = s.request.plan;
    if (search_abort.load() || s.mate_proved) return false;
    if (plan.nodes >= 0 && s.earlier_nodes >= plan.nodes) return false;
    return plan.soft_ms < 0 || s.clock.pondering() || s.clock.elapsed_ms() <= plan.soft_ms;
}

// Several lines: each depth once per line, the lines before it left out.
SearchAnswer search_lines(UciSearch& s) {
    const SearchPlan& plan = s.request.plan;
    const size_t wanted_lines =
        std::min<size_t>(static_cast<size_t>(s.request.lines), s.candidates.size());
    std::vector<Line> best; // the lines of the deepest depth finished
    for (int16_t depth = 1; depth <= plan.depth && (depth == 1 || may_deepen(s)); ++depth) {
        std::vector<Line> lines;
        s.excluded.clear();
        bool stopped = false;
        while (lines.size() < wanted_lines) {
            ThinkHooks hooks;
            const int64_t budget =
                plan.nodes >= 0 ? std::max<int64_t>(plan.nodes - s.earlier_nodes, 0) : -1;
            prepare_think(s, hooks, depth, budget);
            hooks.stop_requested = [](void*) { return search_abort.load(); };
            const ThinkResult result = think(hooks);
            if (result.stopped || !result.has_best) {
                // Nothing confirmed at all: answer as one line would.
                if (best.empty() && lines.empty()) return unconfirmed_answer(s, result);
                stopped = true;
                break;
            }
            Line line{move_list[0], result.value, legal_line(move_list[0], result.value)};
            send_info(s, depth, static_cast<int16_t>(lines.size() + 1), line.value, line.moves);
            s.earlier_nodes += node_count;
            node_count = 0;
            s.excluded.push_back(line.move);
            lines.push_back(std::move(line));
        }
        // A depth stopped after its first line still has the better first line.
        if (!lines.empty()) best = lines;
        if (stopped) break;
        if (proves_mate(plan, best[0].value)) s.mate_proved = true;
    }
    s.excluded.clear();
    return answer_of(best[0].move, best[0].moves);
}

} // namespace

SearchAnswer search_position(const SearchRequest& request, const PlanClock& clock,
                             LineSender send) {
    UciSearch s{request, clock, send, Clock::now(), {}, {}};
    if (!has_legal_move()) {
        send(side_to_move_in_check() ? "info depth 0 score mate 0" : "info depth 0 score cp 0");
        return {"0000", ""};
    }
    const bool filtered = !request.searchmoves.empty() || request.lines > 1;
    if (filtered) s.candidates = legal_candidates(request.searchmoves, send);
    const SearchAnswer answer = request.lines > 1 ? search_lines(s) : search_one_line(s);
    search_node_limit = INT64_MAX;
    return answer;
}
