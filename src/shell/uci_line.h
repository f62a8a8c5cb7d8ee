// The line a search reports, as a client may check it: played out move by move.
#pragma once

#include <string>
#include <vector>

#include "position/state.h"

// The moves of a line in coordinates: `first`, a record of the root list at ply 0, then the
// rest of row 0 of pv_table, each played on the board. The line is cut before the first move
// that is not one of the generator's or leaves the mover's king attacked, and after a move that
// leaves the other side no legal move (mate or stalemate), where the table may hold a stale
// entry. The table keeps only squares: a later pawn move onto the last rank is taken as the
// queen's promotion, the one the search tries first. The game state is put back exactly.
std::vector<std::string> legal_line(const Move& first);

// The words joined by blanks.
std::string joined(const std::vector<std::string>& words);
