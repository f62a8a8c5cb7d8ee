// Checks of the whole game state for the soak test and the fuzz targets: what must hold between
// two commands, and what a rejected input must leave untouched. A problem is reported as text;
// fail() stops a fuzz run so that libFuzzer keeps the input that led to it.
#pragma once

#include <cstdint>
#include <string>

#include "position/state.h"

// The position on the board is one the game can go on from: border squares hold OFF_BOARD,
// only piece codes on the playing squares, exactly one king of each colour on the squares the
// king fields name, material and nonpawn_material of the current ply equal to a recount (in the
// game's 16-bit arithmetic), side +1 or -1, the en-passant target on the rank the side to move
// captures onto, no negative castling counter. Empty when all hold, else the first that fails.
std::string position_problem();

// position_problem, and what holds whenever the command loop waits for the next command: ply 0
// or 1; at ply 1 the last move was legal (the mover's king is not attacked) and taking it back
// and playing it again restores the state exactly; the settings in range; the message area's
// line on the grid of lines.
std::string between_commands_problem();

// Every field of the game state a command or a reader may change, for comparing before/after.
struct StateCopy {
    int16_t board[120];
    int16_t side, white_king_sq, black_king_sq;
    int16_t touch_count[120];
    int16_t has_castled[2];
    int16_t ply;
    int16_t material[MAX_PLY + 1], nonpawn_material[MAX_PLY + 1], ep_target[MAX_PLY + 1];
    int16_t last_to[MAX_PLY + 1], first_move[MAX_PLY + 2];
    int16_t move_count, last_move, search_depth, two_player;

    bool operator==(const StateCopy&) const = default;
};
StateCopy copy_state();
// The first field in which two copies differ, empty when they are equal. Entries of the per-ply
// tables above live_ply are dead (make writes the next ply's entry afresh) and are not compared,
// nor the list starts above live_ply + 1.
std::string state_difference(const StateCopy& before, const StateCopy& after,
                             int live_ply = MAX_PLY);

// Zeroes the per-ply tables a new game does not reset (material, en-passant targets, mobility,
// destinations, list starts), so that what one input leaves there cannot change the next run.
void clear_per_ply_tables();

// Prints what failed, with the input, and aborts: a finding for libFuzzer.
[[noreturn]] void fail(const std::string& problem, const uint8_t* data, size_t size);
