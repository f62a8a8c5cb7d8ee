// Questions of the rules about the current position that the tools and the user interface
// share: legality of the last move, check, and whether any legal move is left.
#pragma once
#include <cstdint>

// Whether the side to move attacks the other side's king: right after a move, that the mover
// left its own king attacked (the move was illegal); in a set-up position, that the side not to
// move stands in check.
bool king_capturable();
// Whether the king of the side to move is attacked.
bool side_to_move_in_check();
// Whether the record `index` of the current ply's list, made and taken back again, leaves the
// mover's king unattacked.
bool is_legal_move(int16_t index);
// Whether the side to move has a move that does not leave its king attacked. Generates into
// the move list of the current ply.
bool has_legal_move();
