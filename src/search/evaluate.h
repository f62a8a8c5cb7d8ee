// The static evaluation, in hundredths of a pawn from the side to move's view.
#pragma once
#include <cstdint>

// The value of the position; the king-capture score (king_capture_score) when the side to move
// could take the other side's king, that is when the move that led here was illegal.
int16_t evaluate(int16_t alpha, int16_t beta, int16_t to_move);

// Set by every evaluation that finds no king capture: 1 when the side to move is in check, else
// 0. The search reads it right after each evaluation. (Returning it with the value costs the
// search a few per cent of its speed; a plain variable costs nothing.)
extern int16_t in_check;
