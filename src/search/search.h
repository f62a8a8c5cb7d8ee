// Negamax alpha-beta search with capture search, extensions, killers and the PV table.
#pragma once
#include <atomic>
#include <cstdint>

int16_t search(int16_t alpha, int16_t beta, int16_t depth);
int16_t pick_next_move();
void update_pv(int16_t index);

// A request to stop the search from outside it (another thread, or a tool's time limit). The
// search looks at it once every 4096 nodes; the game never sets it. Whoever sets it clears it
// again before the next search.
extern std::atomic<bool> search_abort;

// Set by the search once it has seen search_abort: from then on every node returns at once
// and its value means nothing. Cleared by the root routine (think) when it starts.
extern bool search_stopped;
