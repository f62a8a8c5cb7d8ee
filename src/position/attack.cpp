// The attack test: whether any piece of a side attacks a square of the current board.
#include "position/attack.h"

#include "position/state.h"

namespace {

// What stands where on an empty board, by bit of the square: from which squares a knight or a
// king attacks it, which squares its diagonals and its files and ranks run through, and the
// step from it towards each square on one of those lines (0 for a square on none).
struct Reach {
    SquareSet knight[64];
    SquareSet king[64];
    SquareSet diagonal[64];
    SquareSet straight[64];
    int8_t step[64][64];
};

constexpr Reach make_reach() {
    Reach r{};
    for (int b = 0; b < 64; ++b) {
        const int sq = square_of_bit[b];
        for (int j = 8; j <= 15; ++j) {
            const int t = sq + direction_offsets[j];
            if (bit_of_square[t] >= 0) r.knight[b] |= square_bit(t);
        }
        for (int i = 0; i <= 7; ++i) {
            const int step = direction_offsets[i];
            if (bit_of_square[sq + step] >= 0) r.king[b] |= square_bit(sq + step);
            for (int t = sq + step; bit_of_square[t] >= 0; t += step) {
                (i <= 3 ? r.diagonal : r.straight)[b] |= square_bit(t);
                r.step[b][bit_of_square[t]] = static_cast<int8_t>(step);
            }
        }
    }
    return r;
}

constexpr Reach reach = make_reach();

} // namespace

// Pawns, knights and the king first, then the sliders, returning at the first attacker found:
// this runs at every evaluated position and in every castling test. The piece sets tell at
// once whether a knight or the king stands where it attacks from, and which of the side's
// bishops, rooks and queens stand on a line through the square that they move along; only the
// way from the square to each of those is looked at, and it attacks when nothing stands
// between. The square's own content plays no part.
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
    for (; sliders != 0; sliders &= sliders - 1) {
        const int slider_sq = first_square(sliders);
        const int step = reach.step[b][std::countr_zero(sliders)];
        int t = square + step;
        while (t != slider_sq && board[t] == 0) t += step;
        if (t == slider_sq) return 1;
    }
    return 0;
}
