// The attack test: whether any piece of a side attacks a square of the current board.
#include "position/attack.h"

#include "position/reach.h"
#include "position/state.h"

// Pawns, knights and the king first, then the sliders, returning at the first attacker found:
// this runs at every evaluated position and in every castling test. The piece sets tell at
// once whether a knight or the king stands where it attacks from, and which of the side's
// bishops, rooks and queens stand on a line through the square that they move along; each of
// those attacks when no piece stands on the squares between. The square's own content plays
// no part.
int16_t is_attacked(int16_t square, int16_t by_side) {
    if (by_side == WHITE_SIDE) {
        if (board[square - 9] == PAWN || board[square - 11] == PAWN) return 1;
    } else {
        if (board[square + 9] == -PAWN || board[square + 11] == -PAWN) return 1;
    }

    const int b = bit_of_square[square];
    if ((pieces_of(static_cast<int16_t>(KNIGHT * by_side)) & reach.knight[b]) != 0) return 1;
    if ((pieces_of(static_cast<int16_t>(KING * by_side)) & reach.king[b]) != 0) return 1;

    const SquareSet queens = pieces_of(static_cast<int16_t>(QUEEN * by_side));
    const SquareSet bishops = pieces_of(static_cast<int16_t>(BISHOP * by_side));
    const SquareSet rooks = pieces_of(static_cast<int16_t>(ROOK * by_side));
    SquareSet sliders =
        ((queens | bishops) & reach.diagonal[b]) | ((queens | rooks) & reach.straight[b]);
    const SquareSet occupied = colour_set[0] | colour_set[1];
    for (; sliders != 0; sliders &= sliders - 1)
        if ((reach.between[b][std::countr_zero(sliders)] & occupied) == 0) return 1;
    return 0;
}
