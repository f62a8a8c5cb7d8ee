// What the UCI mode shows of a search: moves, scores, and the line, played out move by move
// so that a client can check it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "position/state.h"

// The moves of a line in coordinates: `first`, a record of the root list at ply 0, then the
// rest of row 0 of pv_table, each played on the board. The line is cut before the first move
// that is not one of the generator's or leaves the mover's king attacked, and after a move that
// leaves the other side no legal move (mate or stalemate), where the table may hold a stale
// entry. The table keeps only squares: a later pawn move onto the last rank is taken as the
// queen's promotion, the one the search tries first. When `value` is a mate and the table's
// line stops up to three plies short of it, the line is played on to the mate (the shortest
// mates first, the defender's first reply that does not escape it). The game state is put back
// exactly.
std::vector<std::string> legal_line(const Move& first, int16_t value);

// A move record in coordinates, promotions with their letter: "e2e4", "e7e8q".
std::string coordinate_text(const Move& move);

// The score as the protocol writes it: "cp 35", or "mate 3" / "mate -2" in moves.
std::string score_text(int16_t value);

// The words joined by blanks.
std::string joined(const std::vector<std::string>& words);
