// Checks of the whole game state for the soak test and the fuzz targets: what must hold between
// two commands, and what a rejected input must leave untouched. A problem is reported as text;
// fail() stops a fuzz run so that libFuzzer keeps the input that led to it.
#pragma once

#include <cstdint>
#include <string>

#include "position/state.h"
#include "support/state_difference.h"

// The position on the board is one the game can go on from: border squares hold OFF_BOARD,
// only piece codes on the playing squares, exactly one king of each colour on the squares the
// king fields name, material and nonpawn_material of the current ply equal to a recount, side +1 or
// -1, the en-passant target on the rank the side to move captures onto, no negative castling
// counter. Empty when all hold, else the first that fails.
std::string position_problem();

// position_problem, and what holds whenever the command loop waits for the next command: ply 0
// or 1; at ply 1 the last move was legal (the mover's king is not attacked) and taking it back
// and playing it again restores the state exactly; the settings in range; the message area's
// line on the grid of lines.
std::string between_commands_problem();

// Zeroes the per-ply tables a new game does not reset (material, en-passant targets, mobility,
// destinations, list starts), so that what one input leaves there cannot change the next run.
void clear_per_ply_tables();

// Prints what failed, with the input, and aborts: a finding for libFuzzer.
[[noreturn]] void fail(const std::string& problem, const uint8_t* data, size_t size);
