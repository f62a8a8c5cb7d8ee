// Score values, in hundredths of a pawn from the side to move's view (a pawn = 100).
#pragma once
#include <cstdint>

#include "position/state.h"

// The full window runs from -FULL_WINDOW to FULL_WINDOW.
constexpr int16_t FULL_WINDOW = 32000;
// A position in which the side to move can take the other king scores KING_CAPTURE - ply.
constexpr int16_t KING_CAPTURE = 32000;
// A side mated at ply p scores -(MATED - p); a root move that leaves the own king capturable
// scores -MATED, the value below every legal move.
constexpr int16_t MATED = 31999;
constexpr int16_t ILLEGAL_ROOT_MOVE = -MATED;
// Values beyond this are forced mates that the game announces.
constexpr int16_t MATE_HORIZON = 31990;
// Every value this close to the bound is a mate: no line is longer than MAX_PLY plies, and no
// evaluation comes anywhere near.
constexpr int16_t MATE_BOUND = MATED - MAX_PLY;
// The evaluation is held within +-EVAL_LIMIT, below a mate at the deepest ply.
constexpr int16_t EVAL_LIMIT = MATED - MAX_PLY - 1;

constexpr int16_t king_capture_score(int16_t at_ply) {
    return static_cast<int16_t>(KING_CAPTURE - at_ply);
}
constexpr int16_t mated_score(int16_t at_ply) { return static_cast<int16_t>(-(MATED - at_ply)); }

// The moves to the mate that a mate score (beyond MATE_BOUND either way) encodes, counted from
// the side to move: for a side that mates, its own moves up to and including the mating one (a
// mate with the next move is 1); for a side mated, the other side's moves up to the mate.
constexpr int16_t moves_to_mate(int16_t value) {
    return static_cast<int16_t>(value > 0 ? (MATED - value + 1) / 2 : (value + MATED) / 2);
}
// The same mate in plies from the side to move, the mating move included; 0 for a value that
// is no mate.
constexpr int16_t plies_to_mate(int16_t value) {
    if (value >= MATE_BOUND) return static_cast<int16_t>(MATED - value);
    if (value <= -MATE_BOUND) return static_cast<int16_t>(MATED + value);
    return 0;
}
