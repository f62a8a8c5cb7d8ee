// The root search: iterative deepening at ply 0, shared by the game's computer move, the bench
// and the UCI mode; each of them watches it through a set of hooks, all optional.
#pragma once
#include <cstdint>

#include "position/state.h"

// Iteration d reaches ply d + 10 at most: its extensions let ply + depth grow from d to d + 4
// (the iteration's bound d + 3, and one more), and the capture search goes on down to depth -6.
constexpr int16_t PLIES_BEYOND_ITERATION = 10;
// The deepest iteration whose every line fits in the per-ply tables, the limit of the UCI mode's
// analyses. The game's own depth setting stays 1 to 10.
constexpr int16_t MAX_ANALYSIS_DEPTH = MAX_PLY - PLIES_BEYOND_ITERATION;

// What a hook is told about the search so far. The line itself is row 0 of pv_table (ended by
// an entry whose from is 0); the moves of the root are records 0 .. first_move[1] - 1.
struct ThinkInfo {
    int16_t depth; // the iteration, 1 .. search_depth
    int16_t value; // value of the best move, from the side to move's view
    int16_t index; // record of the best move in move_list (before it moves to the front)
    int64_t nodes; // node_count so far
};

// Hooks into the root search; a null pointer is simply not called. Each is given `context`,
// the caller's own record of the search, so that a caller keeps no state of its own for it.
struct ThinkHooks {
    void* context = nullptr;
    // The root moves are generated into records 0 .. count - 1. The hook may reorder them and
    // returns how many of the first records are searched (at least 1, at most count).
    int16_t (*root_moves)(void* context, int16_t count) = nullptr;
    // A new iteration begins with this window.
    void (*iteration_start)(void* context, int16_t depth, int16_t alpha, int16_t beta) = nullptr;
    // Polled before every root move; true stops the search at once.
    bool (*stop_requested)(void* context) = nullptr;
    // The root move at this record is about to be searched.
    void (*root_move)(void* context, int16_t index) = nullptr;
    // The first root move failed low / high with this value and is searched again.
    void (*fail_low)(void* context, int16_t value) = nullptr;
    void (*fail_high)(void* context, int16_t value) = nullptr;
    // A move became the best one; row 0 of pv_table already holds its line.
    void (*new_best)(void* context, const ThinkInfo& info) = nullptr;
    // An iteration is finished; info names record 0, the best move, with the final window value.
    void (*iteration_end)(void* context, const ThinkInfo& info) = nullptr;
};

struct ThinkResult {
    // The root window's lower bound at the end: the value of record 0 as the game reports it;
    // -32000 when the side to move has no move at all, <= -31999 when it has no legal move.
    int16_t value;
    int16_t completed_depth; // iterations finished (0: none)
    bool has_best;           // record 0 holds a move confirmed by a finished search
    bool stopped;            // ended by stop_requested or search_abort before the last iteration
    // When stopped while a root move that had beaten the best on the null window was being
    // searched again for its value: that move's record; -1 otherwise.
    int16_t challenger;
};

// Searches the position at ply 0 from depth 1 to search_depth. Zeroes node_count, generates the
// root moves once into records 0 .. first_move[1] - 1 (of which the root_moves hook may keep
// fewer) and keeps the best move found in record 0.
// The position must be legal (the side not to move is not in check) and at ply 0. When stopped,
// record 0 is the best move of the last finished iteration or a better one already confirmed in
// the current one, and value is what was confirmed for it.
ThinkResult think(const ThinkHooks& hooks);
