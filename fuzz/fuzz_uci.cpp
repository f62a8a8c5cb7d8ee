// The reading side of the UCI mode fed arbitrary text, one command a line: the parser, the
// setting up of positions with their moves, the planning of a search's time, and a short search
// of every position set up. After a position command, whatever was refused, the position is
// sound (support/game_check.h) at ply 0 and the side not to move is not in check; a refused FEN
// leaves the position as it was; every reason given back is one line of text. A go command's
// plan keeps the depth within 1..10 and its hard time limit within half the clock (or the move
// time); the search leaves the position as it found it and answers a legal move when there is
// one.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform_factories.h"
#include "position/attack.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/rules.h"
#include "position/state.h"
#include "search/root_search.h"
#include "search/search.h"
#include "search_budget.h"
#include "support/game_check.h"
#include "support/game_harness.h"
#include "uci/command.h"
#include "uci/time_plan.h"

namespace {

// The depth the fuzzer searches at, whatever the go command asks: a run stays short.
constexpr int16_t FUZZ_DEPTH = 2;

const uint8_t* input_data;
size_t input_size;

void check(bool sound, const std::string& what) {
    if (!sound) fail(what, input_data, input_size);
}

void check_reason(const std::string& reason) {
    check(!reason.empty(), "a refusal without a reason");
    check(reason.find('\n') == std::string::npos, "a reason of more than one line: " + reason);
}

// The position at ply 0 as the session keeps it between commands.
void check_position(const char* after) {
    const std::string problem = position_problem();
    check(problem.empty(), std::string(after) + ": " + problem);
    check(ply == 0, std::string(after) + ": ply " + std::to_string(ply));
    check(!king_capturable(), std::string(after) + ": the side not to move is in check");
}

// What describes the position at ply 0; a search and a refused FEN must leave it as it was.
GameState root_position() {
    GameState s = state;
    for (int p = 1; p <= MAX_PLY; ++p)
        s.material[p] = s.nonpawn_material[p] = s.ep_target[p] = s.last_to[p] = 0;
    for (int p = 1; p <= MAX_PLY + 1; ++p) s.first_move[p] = 0;
    s.move_count = s.last_move = s.search_depth = 0;
    return s;
}

void set_position(const PositionCommand& command) {
    const GameState before = root_position();
    std::string problem;
    if (!apply_position(command, problem)) {
        check_reason(problem);
        if (problem.rfind("bad FEN", 0) == 0) {
            const std::string changed = state_difference(before, root_position());
            check(changed.empty(), "a refused FEN changed " + changed);
        }
    }
    check_position("after a position command");
}

void check_plan(const GoLimits& limits, const SearchPlan& plan) {
    check(plan.depth >= 1 && plan.depth <= MAX_ANALYSIS_DEPTH,
          "planned depth " + std::to_string(plan.depth));
    if (plan.hard_ms >= 0) check(plan.soft_ms <= plan.hard_ms, "soft limit past the hard one");
    if (plan.infinite) {
        check(plan.hard_ms < 0 && plan.soft_ms < 0, "a time limit on an infinite search");
        return;
    }
    if (limits.movetime) {
        check(plan.hard_ms >= 1 && plan.hard_ms <= std::max<int64_t>(*limits.movetime, 1),
              "hard limit " + std::to_string(plan.hard_ms) + " past the move time");
        return;
    }
    const std::optional<int64_t>& clock = side == WHITE_SIDE ? limits.wtime : limits.btime;
    if (!clock) return;
    const int64_t remaining = std::max<int64_t>(*clock, 0);
    check(plan.hard_ms >= 1 && plan.hard_ms <= std::max<int64_t>(remaining / 2, 1),
          "hard limit " + std::to_string(plan.hard_ms) + " with " + std::to_string(remaining) +
              " ms on the clock");
}

bool record_is_legal(int16_t index) {
    make_move(index);
    const int16_t mover_king = side == WHITE_SIDE ? black_king_sq : white_king_sq;
    const bool legal = is_attacked(mover_king, side) == 0;
    unmake_move(index);
    return legal;
}

void go(const GoLimits& limits) {
    check_plan(limits, plan_search(limits, side));
    const bool any_legal = has_legal_move();
    const GameState before = root_position();
    search_depth = FUZZ_DEPTH;
    const ThinkResult result = think(ThinkHooks{});
    const std::string changed = state_difference(before, root_position());
    check(changed.empty(), "the search changed " + changed);
    if (!any_legal || result.stopped) return; // stopped by the budget: no answer is owed
    check(result.has_best && result.value > -31999, "no move found, but there is a legal one");
    check(record_is_legal(0), "the search's best move is not legal");
}

void run_session(std::string_view text) {
    new_game();
    UciOptions options;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const UciCommand command = parse_uci_command(text.substr(start, end - start));
        if (!command.problems.empty()) check_reason(command.problems.report());
        switch (command.kind) {
        case UciCommandKind::Position:
            set_position(command.position);
            break;
        case UciCommandKind::NewGame:
            forget_searches();
            new_game();
            break;
        case UciCommandKind::Go:
            go(command.go);
            break;
        case UciCommandKind::SetOption: {
            std::string problem;
            if (!set_option(options, command.option, problem)) check_reason(problem);
            break;
        }
        default:
            break;
        }
        start = end + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    input_data = data;
    input_size = size;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    clear_per_ply_tables();
    guard_move_list = true; // as the UCI mode searches
    // On a scripted platform, so that an end of the program (the move list's overflow) is seen
    // as one: the UCI mode must not end in the middle of a session.
    ScriptPlatform platform("");
    start_search_budget();
    const GameRun run = run_game(platform, [&] { run_session(text); });
    end_search_budget();
    if (run.status >= 0) fail("the program ended in the middle of a session", data, size);
    return 0;
}
