// The position command of the Universal Chess Interface: its words, and the position they name
// set up on the game state, with the moves in coordinates.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "uci/words.h"

// The position a position command names: the start or a FEN, then moves in coordinates.
struct PositionCommand {
    bool startpos = false;
    std::string fen;
    std::vector<std::string> moves;
};

// Reads the words after "position": position startpos [moves ...] | position fen <fields>
// [moves ...]. False, with the reason in `problem`, when the words do not make that shape: the
// command is then refused whole.
bool parse_position(UciWords& words, PositionCommand& position, std::string& problem);

// Sets up the position on the game state at ply 0. A FEN that is refused, one whose side not
// to move is in check, or one with more than 16 pieces of a side, leaves the previous position
// as it was; the moves are played one by one, and at a move that is malformed or not legal the
// position stays after the last good one.
// Returns false with the reason (one line of text) in `problem`.
bool apply_position(const PositionCommand& command, std::string& problem);

// Plays the move given in coordinates (e2e4, e1g1, e7e8q) at ply 0 and makes the result the
// root, when it is one of the generator's moves and does not leave the mover's king attacked.
// Otherwise returns false with the reason, the position unchanged.
bool play_coordinate_move(std::string_view text, std::string& problem);
