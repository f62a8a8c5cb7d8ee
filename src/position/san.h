// Moves in standard algebraic notation (Nf3, exd6, O-O-O, e8=Q+, Qh4#), as chess programs read
// and write game records.
#pragma once
#include <cstdint>

// The longest move text with its end: a piece, both origin coordinates, the capture, the
// destination and the mate mark (Qa1xb2#), or a pawn's capture with promotion and mark (exd8=Q#).
constexpr int SAN_SIZE = 8;

struct SanMove {
    char text[SAN_SIZE];
    bool ends_game; // the other side has no legal move left: mate with '#', else stalemate
    int16_t from;   // the squares moved from and to (for a castling, the king's)
    int16_t to;
};

// Record `index` of the move list, a legal move of the side to move in the position on the
// board, in algebraic notation: the piece letter (none for a pawn), as much of the origin as
// tells it from the other legal moves of the same kind of piece to the same square, 'x' for a
// capture (a pawn's names its file), the destination, "=Q" for a promotion, and '+' or '#' when
// it gives check or mate. The rules are asked on the board itself, so the whole game state is
// saved first and put back afterwards: the board, the move list and every counter are as they
// were, record `index` included. Needs ply + 2 <= MAX_PLY.
SanMove san_move(int16_t index);
