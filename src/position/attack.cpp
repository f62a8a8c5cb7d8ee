// The attack test: whether any piece of a side attacks a square of the current board.
#include "position/attack.h"

#include "position/state.h"

// Pawns first, then knights, then the eight rays, returning at the first attacker found: this
// runs twice at every evaluated position and in every castling test, so the cheap tests go
// first. The border around the playing area stops every ray and absorbs every jump, so no
// bounds test is needed. The square's own content plays no part.
int16_t is_attacked(int16_t square, int16_t by_side) {
    if (by_side == WHITE_SIDE) {
        if (board[square - 9] == PAWN || board[square - 11] == PAWN) return 1;
    } else {
        if (board[square + 9] == -PAWN || board[square + 11] == -PAWN) return 1;
    }

    const int16_t knight = static_cast<int16_t>(KNIGHT * by_side);
    for (int j = 8; j <= 15; ++j) {
        if (board[square + direction_offsets[j]] == knight) return 1;
    }

    for (int16_t i = 0; i <= 7; ++i) {
        const int16_t step = direction_offsets[i];
        int16_t t = square;
        int steps = 0;
        int16_t piece;
        do {
            t = static_cast<int16_t>(t + step);
            ++steps;
            piece = board[t];
        } while (piece == 0);

        if (piece == OFF_BOARD) continue;
        // A piece of the other side blocks the ray (by_side * piece < 0).
        if ((piece > 0) != (by_side > 0)) continue;
        const int16_t kind = piece > 0 ? piece : static_cast<int16_t>(-piece);
        if (kind == KING) {
            if (steps == 1) return 1;
            continue;
        }
        // A rook matches only the orthogonals, a bishop only the diagonals, a queen both; the
        // pawn's and the knight's ranges contain no ray direction.
        if (i >= piece_moves[kind].first && i <= piece_moves[kind].last) return 1;
    }
    return 0;
}
