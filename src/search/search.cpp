// The alpha-beta search below the root, in negamax form with fail-soft bounds. One function
// serves the full-width tree and the capture search beneath it, where the static value stands
// for not capturing. Illegal moves are searched like any other and refuted one ply later by the
// evaluation's king-capture score, from which the values of mate and stalemate follow.
#include "search/search.h"

#include "position/makemove.h"
#include "position/movegen.h"
#include "position/state.h"
#include "search/evaluate.h"
#include "search/score.h"

int64_t node_count = 0;
int16_t iteration_depth = 0;
std::atomic<bool> search_abort{false};
bool search_stopped = false;
int64_t search_node_limit = INT64_MAX;
bool guard_move_list = false;

namespace {

// A window this far around the static value still earns a recapture its extra ply.
constexpr int RECAPTURE_MARGIN = 150;

constexpr int64_t ABORT_POLL_MASK = 4095; // the stop request is read every 4096 nodes

// The most records one generation can write with 16 pieces a side: the king's 8 steps and two
// castlings, and 27 for each other piece (a queen's most; a pawn has at most 12 promotions).
constexpr int16_t MOST_MOVES = 8 + 2 + 15 * 27;

// Whether the moves of this node fit in the list from first_move[ply] on. Only near the end of
// the list are they counted: generated once over the root's first records, with the whole state
// saved before and put back after. So the guarded search differs from the game's only where the
// game's overflows.
bool moves_fit(int16_t depth) {
    const int16_t start = first_move[ply];
    if (start + MOST_MOVES <= LAST_RECORD) return true;
    static GameState saved;
    saved = state;
    first_move[ply] = 0;
    generate_moves(depth);
    const int16_t count = first_move[ply + 1];
    state = saved;
    return start + count <= LAST_RECORD;
}

// One ply more for a check, or else for a recapture on the square the previous move landed on,
// as long as the line stays within the iteration's bound.
int16_t extended_depth(int16_t depth, int16_t node_in_check, int16_t alpha, int16_t beta,
                       int16_t v) {
    if (node_in_check == 1 && ply + depth <= iteration_depth)
        return static_cast<int16_t>(depth + 1);
    if (ply >= 2 && ply + depth < iteration_depth && last_to[ply] == last_to[ply - 1] &&
        alpha - RECAPTURE_MARGIN <= v && v <= beta + RECAPTURE_MARGIN)
        return static_cast<int16_t>(depth + 1);
    return depth;
}

// The move at `index` caused a cutoff: it becomes the first killer of this ply, and the
// first killer before it the second (even when they are the same move).
void record_killer(int16_t index) {
    killer_moves[ply][1] = killer_moves[ply][0];
    killer_moves[ply][0] = {move_list[index].from, move_list[index].to};
}

} // namespace

int16_t search(int16_t alpha, int16_t beta, int16_t depth) {
    ++node_count;
    // A node budget holds to the node; the request to stop, an atomic, is read less often.
    if (node_count >= search_node_limit ||
        ((node_count & ABORT_POLL_MASK) == 0 && search_abort.load(std::memory_order_relaxed)))
        search_stopped = true;
    if (search_stopped) return 0;

    pv_table[ply][ply].from = 0;
    const int16_t v = evaluate(alpha, beta, side);
    // in_check as this node's evaluation left it: the children's evaluations overwrite it.
    const int16_t node_in_check = in_check;
    depth = extended_depth(depth, node_in_check, alpha, beta, v);

    if (depth < -5) return v;
    if (v == king_capture_score(ply)) return v;
    if (ply >= MAX_PLY) return v;
    if (v >= beta && depth + node_in_check <= 1) return v; // stand pat
    if (guard_move_list && !moves_fit(depth)) return v;

    generate_moves(depth);
    const int16_t mated = mated_score(ply);
    int16_t best = depth > 0 ? USED_SCORE : v;
    // Without a single move the side is mated or stalemated, like one whose moves are all
    // illegal.
    if (depth > 0 && first_move[ply + 1] == first_move[ply]) best = mated;

    PickCursor cursor;
    for (;;) {
        const int16_t i = pick_next_move(cursor);
        if (i < 0) break;
        make_move(i);
        const int16_t s =
            static_cast<int16_t>(-search(static_cast<int16_t>(-beta), static_cast<int16_t>(-alpha),
                                         static_cast<int16_t>(depth - 1)));
        unmake_move(i);
        if (search_stopped) return 0;

        if (s <= best) continue;
        best = s;
        if (s >= beta) {
            if (depth > 0) update_pv(i);
            record_killer(i);
            break;
        }
        if (s > alpha) {
            if (depth > 0) update_pv(i);
            alpha = s;
        }
    }

    if (best == mated && node_in_check == 0) return 0; // stalemate
    return best;
}

// The highest score not yet tried, the earliest of equals, marked as tried before it is
// returned. Picks come in falling score and, within a score, in list order; so a record after
// the last pick with the same score is the next pick, and only when there is none does it take
// a pass over the whole list. The many quiet moves of equal score then cost one step each. The
// pass also notes the last record with the score it found: the search for an equal ends there,
// and is not begun once that record has been picked.
int16_t pick_next_move(PickCursor& cursor) {
    if (cursor.last < cursor.last_equal) {
        for (int r = cursor.last + 1;; ++r) {
            if (move_list[r].score == cursor.score) {
                cursor.last = static_cast<int16_t>(r);
                move_list[r].score = USED_SCORE;
                return static_cast<int16_t>(r);
            }
        }
    }
    const int end = first_move[ply + 1];
    int best_index = -1;
    int best_score = USED_SCORE;
    int last_equal = -1;
    // Without a branch per record: which record wins is too irregular to predict.
    for (int r = first_move[ply]; r < end; ++r) {
        const int score = move_list[r].score;
        const bool better = score > best_score;
        best_score = better ? score : best_score;
        best_index = better ? r : best_index;
        last_equal = score == best_score ? r : last_equal;
    }
    if (best_index < 0) return -1;
    cursor.last = static_cast<int16_t>(best_index);
    cursor.score = static_cast<int16_t>(best_score);
    cursor.last_equal = static_cast<int16_t>(last_equal);
    move_list[best_index].score = USED_SCORE;
    return static_cast<int16_t>(best_index);
}

int16_t pick_next_move() {
    PickCursor fresh;
    return pick_next_move(fresh);
}

// The move followed by the child's line becomes this ply's line, terminator included.
void update_pv(int16_t index) {
    const int p = ply;
    pv_table[p][p] = {move_list[index].from, move_list[index].to};
    for (int k = p + 1; k <= MAX_PLY; ++k) {
        pv_table[p][k] = pv_table[p + 1][k];
        if (pv_table[p + 1][k].from == 0) break;
    }
}
