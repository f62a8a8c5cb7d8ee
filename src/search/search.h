// Negamax alpha-beta search with capture search, extensions, killers and the PV table.
#pragma once
#include <cstdint>

int16_t search(int16_t alpha, int16_t beta, int16_t depth);
int16_t pick_next_move();
void update_pv(int16_t index);
