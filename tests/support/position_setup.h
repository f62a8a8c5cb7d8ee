// Small helpers for tests of the rules: loading a position, finding a record of the current
// ply's list, the move's text, and a recount of the derived state from the board. Copies of the
// state are compared with support/state_difference.h.
#pragma once

#include <cstdint>
#include <string>

#include "position/state.h"
#include "support/state_difference.h"

// The index of a square named like "e4".
constexpr int16_t sq(const char* name) { return square_of(name[0] - 'a' + 1, name[1] - '0'); }

// load_fen, failing the current test (with the reader's message) when the FEN is refused.
void load_position(const std::string& fen);

// Index of the record (from, to, promotion) among the current ply's records, or -1: the game's
// find_listed_move, with a plain move by default.
int16_t find_record(int16_t from, int16_t to, int16_t promotion = 0);

// Makes the move written in coordinates ("e2e4", "e7e8q") from a fresh generation at the current
// ply and leaves it made (ply + 1). Fails the current test when the generator does not list it.
// Returns its record, or -1.
int16_t play_move(const std::string& move);

// Lower-case coordinates ("e2e4", "e7e8q").
std::string move_text(const Move& m);

// The records of the current ply's list as text, "b1a3 b1c3 ...".
std::string list_text();

// Compares the incremental state of the current ply with a recount from the board: material
// (side to move's view), nonpawn_material, both king squares, the border squares and the piece
// sets. Empty when all agree, else what differs.
std::string consistency_problem();

// The piece sets against the board alone: empty when they agree.
std::string piece_set_problem();

// The attack test done the slow way, walking the board from the square: pawns, knights, and the
// first piece on each of the eight rays. What is_attacked must answer.
int16_t attacked_on_board(int16_t square, int16_t by_side);

// Whether the side that just moved left its king attacked.
bool mover_in_check();
