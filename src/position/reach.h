// Where pieces reach from each playing square on an empty board, as square sets: what the
// attack test and the generator look up instead of stepping over squares that hold nothing.
#pragma once
#include <cstdint>

#include "position/state.h"

struct Reach {
    SquareSet knight[64];   // the squares a knight jumps to from this one (and attacks it from)
    SquareSet king[64];     // the squares one king step away
    SquareSet diagonal[64]; // the squares on its diagonals
    SquareSet straight[64]; // the squares on its file and rank
    // By direction index of direction_offsets: the squares the step reaches, repeated until the
    // edge for the eight ray directions, once for the eight knight jumps.
    SquareSet ray[16][64];
    // The squares strictly between this square and another on one of its lines (empty when
    // they are neighbours or on no common line).
    SquareSet between[64][64];
    // By piece kind (none for a pawn, whose moves have rules of their own): the squares a piece
    // reaches, and the first steps of its directions.
    SquareSet lines[7][64];
    SquareSet first_steps[7][64];
};

constexpr Reach make_reach() {
    Reach r{};
    for (int b = 0; b < 64; ++b) {
        const int sq = square_of_bit[b];
        for (int j = 8; j <= 15; ++j) {
            const int t = sq + direction_offsets[j];
            if (bit_of_square[t] < 0) continue;
            r.knight[b] |= square_bit(t);
            r.ray[j][b] = square_bit(t);
        }
        for (int i = 0; i <= 7; ++i) {
            const int step = direction_offsets[i];
            if (bit_of_square[sq + step] >= 0) r.king[b] |= square_bit(sq + step);
            SquareSet passed = 0; // the squares of the ray short of t
            for (int t = sq + step; bit_of_square[t] >= 0; t += step) {
                r.ray[i][b] |= square_bit(t);
                r.between[b][bit_of_square[t]] = passed;
                passed |= square_bit(t);
            }
            (i <= 3 ? r.diagonal : r.straight)[b] |= r.ray[i][b];
        }
        r.lines[KNIGHT][b] = r.knight[b];
        r.lines[KING][b] = r.king[b];
        r.lines[BISHOP][b] = r.diagonal[b];
        r.lines[ROOK][b] = r.straight[b];
        r.lines[QUEEN][b] = r.diagonal[b] | r.straight[b];
        for (int kind = ROOK; kind <= KING; ++kind)
            r.first_steps[kind][b] = kind == KNIGHT ? r.knight[b] : r.king[b] & r.lines[kind][b];
    }
    return r;
}

inline constexpr Reach reach = make_reach();
