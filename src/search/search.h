// Negamax alpha-beta search with capture search, extensions, killers and the PV table.
#pragma once
#include <atomic>
#include <cstdint>

int16_t search(int16_t alpha, int16_t beta, int16_t depth);
// The next record of the current ply's list to try, or -1 when all have been tried. The cursor
// remembers the last pick of one list so that the next one can often skip the pass over the
// whole list; it belongs to that list, and between its picks nothing else may change scores.
struct PickCursor {
    int16_t last = -1;       // the record picked last, -1 before the first pick
    int16_t score = 0;       // the score it had
    int16_t last_equal = -1; // the last record of the list that had that score
};
int16_t pick_next_move(PickCursor& cursor);
// The same without a cursor: always one pass over the list.
int16_t pick_next_move();
void update_pv(int16_t index);

// The search's counters.
extern int64_t node_count;      // positions visited by the search; a long one passes 2^31
extern int16_t iteration_depth; // depth bound of the current iteration (for the extensions)

// A request to stop the search from outside it (another thread, or a tool's time limit). The
// search looks at it once every 4096 nodes; the game never sets it. Whoever sets it clears it
// again before the next search.
extern std::atomic<bool> search_abort;

// Set by the search once it has seen search_abort: from then on every node returns at once
// and its value means nothing. Cleared by the root routine (think) when it starts.
extern bool search_stopped;

// The search also stops itself, as at search_abort, once node_count has reached this many
// nodes (a client's node budget): the node that reaches it is the last one counted. The game
// leaves it at its largest value.
extern int64_t search_node_limit;

// Set by a caller that must never reach the move list's overflow, which ends the program (the
// UCI mode): a node whose moves would not fit in the list is then valued as a leaf, like one at
// MAX_PLY; everywhere else the search is exactly the game's. It holds for positions of at most
// 16 pieces a side (all the UCI mode accepts). The game leaves it off.
extern bool guard_move_list;
