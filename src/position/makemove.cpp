// Playing a record of the move list on the board and taking it back. Make writes the next ply's
// material, en-passant target and destination from the current ply's entries, so unmake only
// has to restore the board and the single-instance fields and pop the ply.
#include "position/makemove.h"

#include "position/state.h"

namespace {

void update_king_square(int16_t sq) {
    if (board[sq] == KING) {
        white_king_sq = sq;
    } else if (board[sq] == -KING) {
        black_king_sq = sq;
    }
}

// The piece sets follow the board: a piece put on or taken off a square toggles its bit in the
// set of its code and in that of its colour; a piece moving toggles both squares at once.
void toggle_set(int16_t piece, SquareSet squares) {
    piece_set[piece_index(piece)] ^= squares;
    colour_set[colour_index(piece)] ^= squares;
}

void toggle(int16_t piece, int16_t sq) { toggle_set(piece, square_bit(sq)); }

void toggle(int16_t piece, int16_t sq1, int16_t sq2) {
    toggle_set(piece, square_bit(sq1) | square_bit(sq2));
}

} // namespace

// The record's ep_square means two things: on a double push it names the empty square passed
// over, on an en-passant capture the occupied square of the pawn taken; the board tells which.
// Material is kept from the side to move's view, so the parent's figure is negated and then
// lowered by whatever the mover gained. Only the king's squares of a castling move are
// counted in touch_count; the king's home square alone is enough to end both rights.
void make_move(int16_t index) {
    const Move& m = move_list[index];
    last_move = index;
    ++ply;
    const int16_t p = ply;
    last_to[p] = m.to;
    ep_target[p] = 0;
    material[p] = static_cast<int16_t>(-material[p - 1]);
    nonpawn_material[p] = nonpawn_material[p - 1];

    ++touch_count[m.from];
    ++touch_count[m.to];

    if (m.ep_square != 0 && board[m.ep_square] == 0) {
        ep_target[p] = m.ep_square;
    } else if (m.ep_square != 0) {
        toggle(board[m.ep_square], m.ep_square);
        board[m.ep_square] = 0;
        material[p] = static_cast<int16_t>(material[p] - piece_value[PAWN]);
    } else if (m.captured != 0) {
        toggle(board[m.to], m.to);
        const int16_t v = piece_value[m.captured];
        material[p] = static_cast<int16_t>(material[p] - v);
        if (v != piece_value[PAWN])
            nonpawn_material[p] = static_cast<int16_t>(nonpawn_material[p] - v);
    }

    const int16_t mover = board[m.from];
    toggle(mover, m.from, m.to);
    board[m.to] = mover;
    board[m.from] = 0;

    if (m.promotion != 0) {
        const int16_t promoted = static_cast<int16_t>(m.promotion * side);
        toggle(mover, m.to);
        toggle(promoted, m.to);
        board[m.to] = promoted;
        const int16_t gain = static_cast<int16_t>(piece_value[m.promotion] - piece_value[PAWN]);
        material[p] = static_cast<int16_t>(material[p] - gain);
        nonpawn_material[p] = static_cast<int16_t>(nonpawn_material[p] + piece_value[m.promotion]);
    } else if (m.castling == 1) {
        const int16_t rook = static_cast<int16_t>(ROOK * side);
        toggle(rook, static_cast<int16_t>(m.to + 1), static_cast<int16_t>(m.to - 1));
        board[m.to + 1] = 0;
        board[m.to - 1] = rook;
        has_castled[side_index(side)] = 1;
    } else if (m.castling == 2) {
        const int16_t rook = static_cast<int16_t>(ROOK * side);
        toggle(rook, static_cast<int16_t>(m.to - 2), static_cast<int16_t>(m.to + 1));
        board[m.to - 2] = 0;
        board[m.to + 1] = rook;
        has_castled[side_index(side)] = 1;
    }

    update_king_square(m.to);
    side = static_cast<int16_t>(-side);
}

// The same record, read backwards. An en-passant capture is the one record with both an
// ep_square and a captured pawn; a double push has an ep_square but restores nothing.
void unmake_move(int16_t index) {
    const Move& m = move_list[index];
    side = static_cast<int16_t>(-side);
    --ply;

    // A promoted piece leaves the board and the pawn comes back on its square.
    const int16_t arrived = board[m.to];
    if (m.promotion != 0) {
        toggle(arrived, m.to);
        toggle(side, m.from);
        board[m.from] = side;
    } else {
        toggle(arrived, m.from, m.to);
        board[m.from] = arrived;
    }
    board[m.to] = 0;
    if (m.ep_square != 0 && m.captured == PAWN) {
        board[m.ep_square] = static_cast<int16_t>(-side);
        toggle(board[m.ep_square], m.ep_square);
    } else if (m.captured != 0) {
        board[m.to] = static_cast<int16_t>(m.captured * -side);
        toggle(board[m.to], m.to);
    }

    --touch_count[m.from];
    --touch_count[m.to];

    if (m.castling == 1) {
        const int16_t rook = static_cast<int16_t>(ROOK * side);
        toggle(rook, static_cast<int16_t>(m.to + 1), static_cast<int16_t>(m.to - 1));
        board[m.to + 1] = rook;
        board[m.to - 1] = 0;
        has_castled[side_index(side)] = 0;
    } else if (m.castling == 2) {
        const int16_t rook = static_cast<int16_t>(ROOK * side);
        toggle(rook, static_cast<int16_t>(m.to - 2), static_cast<int16_t>(m.to + 1));
        board[m.to - 2] = rook;
        board[m.to + 1] = 0;
        has_castled[side_index(side)] = 0;
    }

    update_king_square(m.from);
}
