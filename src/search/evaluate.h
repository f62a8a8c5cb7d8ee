// The static evaluation, in hundredths of a pawn from the side to move's view.
#pragma once
#include <cstdint>

// What the evaluation finds in a position.
struct Evaluation {
    // The value; the king-capture score (king_capture_score) when the side to move could take
    // the other side's king, that is when the move that led here was illegal.
    int16_t value;
    // 1 when the side to move is in check, else 0 (and 0 after a king capture).
    int16_t in_check;
};

Evaluation evaluate(int16_t alpha, int16_t beta, int16_t to_move);
