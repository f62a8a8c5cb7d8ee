// The attack test: whether any piece of a side attacks a square of the current board.
#include "position/attack.h"

#include <array>

#include "position/state.h"

namespace {

// The squares a step or a ray from each playing square reaches on an empty board, by bit of the
// square: where a knight, a king or a slider would have to stand to attack it from there.
struct Reach {
    SquareSet knight[64];
    SquareSet king[64];
    SquareSet ray[8][64]; // by direction index 0..7 of direction_offsets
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
            const int first = sq + direction_offsets[i];
            if (bit_of_square[first] >= 0) r.king[b] |= square_bit(first);
            for (int t = first; bit_of_square[t] >= 0; t += direction_offsets[i])
                r.ray[i][b] |= square_bit(t);
        }
    }
    return r;
}

constexpr Reach reach = make_reach();

constexpr int16_t kind_of(int16_t piece) {
    return piece < 0 ? static_cast<int16_t>(-piece) : piece;
}

} // namespace

// Pawns, knights and the king first, then the rays, returning at the first attacker found: this
// runs at every evaluated position and in every castling test. The piece sets tell at once
// whether a knight or the king stands on a square from which it attacks, and which rays have a
// slider of the side anywhere along them; only those rays are walked, each to its first piece.
// The square's own content plays no part.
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
    const SquareSet diagonal = queens | pieces_of(static_cast<int16_t>(BISHOP * by_side));
    const SquareSet straight = queens | pieces_of(static_cast<int16_t>(ROOK * by_side));
    for (int i = 0; i <= 7; ++i) {
        const SquareSet sliders = i <= 3 ? diagonal : straight;
        if ((sliders & reach.ray[i][b]) == 0) continue;
        const int16_t step = direction_offsets[i];
        int16_t t = static_cast<int16_t>(square + step);
        while (board[t] == 0) t = static_cast<int16_t>(t + step);
        // The first piece on the ray attacks if it is one of the side's sliders for this
        // direction; anything else blocks it.
        const int16_t piece = board[t];
        if ((piece > 0) != (by_side > 0)) continue;
        const int16_t kind = kind_of(piece);
        if (i >= piece_moves[kind].first && i <= piece_moves[kind].last && piece_moves[kind].slides)
            return 1;
    }
    return 0;
}
