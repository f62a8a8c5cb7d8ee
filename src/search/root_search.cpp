// The root search (think) deepens iteratively with an aspiration window around the previous
// value and a null window for every root move after the first, and keeps the best move at the
// front of the root moves so that the next iteration starts with it. The game, the bench and
// the UCI mode watch it through hooks of their own.
#include "search/root_search.h"

#include "position/makemove.h"
#include "position/movegen.h"
#include "position/state.h"
#include "search/score.h"
#include "search/search.h"

namespace {

constexpr int16_t ASPIRATION = 100;

// How far beyond the iteration's depth d the extensions may carry a line: the search extends a
// check while ply + depth is at most d + EXTENSION_PLIES (so a check there reaches one ply
// further still), and a recapture while it is less.
constexpr int16_t EXTENSION_PLIES = 3;

// Plays root move `index`, searches the reply position and takes the move back.
int16_t search_root_move(int16_t index, int16_t alpha, int16_t beta, int16_t d) {
    make_move(index);
    const int16_t v = static_cast<int16_t>(-search(
        static_cast<int16_t>(-beta), static_cast<int16_t>(-alpha), static_cast<int16_t>(d - 1)));
    unmake_move(index);
    return v;
}

// Record `index` goes to the front of the root moves; the ones before it move up one place.
void move_to_front(int16_t index) {
    const Move best = move_list[index];
    for (int16_t r = index; r > 0; --r) move_list[r] = move_list[r - 1];
    move_list[0] = best;
}

ThinkResult stopped_result(ThinkResult result) {
    result.stopped = true;
    return result;
}

} // namespace

ThinkResult think(const ThinkHooks& hooks) {
    search_stopped = false;
    node_count = 0;
    generate_moves(1);
    ThinkResult result{USED_SCORE, 0, false, false, -1};
    int16_t root_moves = first_move[1];
    // Without any move there is nothing to deepen: the caller sees mate or stalemate.
    if (root_moves == 0) return result;
    if (hooks.root_moves) root_moves = hooks.root_moves(hooks.context, root_moves);

    // Reports a confirmed best move; the caller moves it to the front afterwards.
    const auto confirm = [&](int16_t d, int16_t index, int16_t v) {
        update_pv(index);
        result.value = v;
        result.has_best = true;
        if (hooks.new_best) hooks.new_best(hooks.context, {d, v, index, node_count});
    };

    int16_t alpha = -FULL_WINDOW;
    int16_t beta = FULL_WINDOW;
    for (int16_t d = 1; d <= search_depth; ++d) {
        if (d > 1) {
            beta = static_cast<int16_t>(alpha + ASPIRATION);
            alpha = static_cast<int16_t>(alpha - ASPIRATION);
        }
        iteration_depth = static_cast<int16_t>(d + EXTENSION_PLIES);
        if (hooks.iteration_start) hooks.iteration_start(hooks.context, d, alpha, beta);

        for (int16_t i = 0; i < root_moves; ++i) {
            if (hooks.stop_requested && hooks.stop_requested(hooks.context))
                return stopped_result(result);
            if (hooks.root_move) hooks.root_move(hooks.context, i);
            int16_t v = search_root_move(i, alpha, beta, d);
            if (search_stopped) return stopped_result(result);

            if (i == 0) {
                // The previous iteration's best, searched with the aspiration window: outside
                // it, once more with the window open on the failing side.
                if (v < alpha) {
                    alpha = -FULL_WINDOW;
                    beta = v;
                    if (hooks.fail_low) hooks.fail_low(hooks.context, v);
                    v = search_root_move(i, alpha, beta, d);
                } else if (v >= beta) {
                    alpha = v;
                    beta = FULL_WINDOW;
                    if (hooks.fail_high) hooks.fail_high(hooks.context, v);
                    v = search_root_move(i, alpha, beta, d);
                }
                if (search_stopped) return stopped_result(result);
                alpha = v;
                beta = static_cast<int16_t>(v + 1);
                confirm(d, i, v);
                continue;
            }
            if (v <= alpha) continue;

            // Better than the best on the null window: find out by how much.
            const int16_t old_alpha = alpha;
            alpha = v;
            beta = FULL_WINDOW;
            v = search_root_move(i, alpha, beta, d);
            if (search_stopped) {
                result.challenger = i;
                return stopped_result(result);
            }
            if (v > old_alpha) {
                alpha = v;
                beta = static_cast<int16_t>(v + 1);
                confirm(d, i, v);
                move_to_front(i);
            }
        }

        result.value = alpha;
        result.completed_depth = d;
        if (hooks.iteration_end) hooks.iteration_end(hooks.context, {d, alpha, 0, node_count});
    }
    return result;
}
