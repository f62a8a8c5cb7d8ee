// Playing a record of the move list on the board and taking it back. Make writes the next ply's
// material, en-passant target and destination from the current ply's entries, so unmake only
// has to restore the board and the single-instance fields and pop the ply.
#include "position/makemove.h"

#include "position/state.h"

namespace {

// The piece sets follow the board: a piece put on or taken off a square flips its bit in the
// set of its code and in that of its colour; a piece moving flips both squares at once.
void flip_in_sets(int16_t piece, SquareSet squares) {
    piece_set[piece_index(piece)] ^= squares;
    colour_set[colour_index(piece)] ^= squares;
}

// Putting on and taking off are the same flip, named for what the caller does.
void put_in_sets(int16_t piece, int16_t sq) { flip_in_sets(piece, square_bit(sq)); }
void take_from_sets(int16_t piece, int16_t sq) { flip_in_sets(piece, square_bit(sq)); }

void move_in_sets(int16_t piece, int16_t from, int16_t to) {
    flip_in_sets(piece, square_bit(from) | square_bit(to));
}

// A square's count stops at the top of its range instead of coming round to zero, which would
// give a rook or king that has moved its castling back; once stopped it stays there, so an
// unmake cannot bring it down again. Only a zero count matters to the rules and the evaluation.
void count_touch(int16_t& count) { count = static_cast<int16_t>(count + (count != INT16_MAX)); }
void uncount_touch(int16_t& count) { count = static_cast<int16_t>(count - (count != INT16_MAX)); }

// A piece of `mover`'s code goes from one square to another, on the board and in the sets.
void shift_piece(int16_t mover, int16_t from, int16_t to) {
    move_in_sets(mover, from, to);
    board[to] = mover;
    board[from] = 0;
}

void update_king_square(int16_t piece, int16_t sq) {
    if (piece == KING) {
        white_king_sq = sq;
    } else if (piece == -KING) {
        black_king_sq = sq;
    }
}

// The piece on the destination is taken: off the sets, and its value off the material of the
// next ply (`p`), the non-pawn material too unless it is a pawn. The board square is overwritten
// by the mover afterwards.
void take_captured(const Move& m, int16_t p) {
    take_from_sets(board[m.to], m.to);
    const int16_t v = piece_value[m.captured];
    material[p] -= v;
    if (v != piece_value[PAWN]) nonpawn_material[p] -= v;
}

// A record with a promotion, a castling or an ep_square: rare enough to be kept out of the way
// of the plain moves and captures. The pieces are still where they stood before the move.
bool is_special(const Move& m) { return (m.promotion | m.castling | m.ep_square) != 0; }

// The castling rook's two squares: the corner it leaves and the square it lands on beside the
// king's destination.
int16_t rook_corner(const Move& m) {
    return static_cast<int16_t>(m.castling == KING_SIDE ? m.to + 1 : m.to - 2);
}
int16_t rook_landing(const Move& m) {
    return static_cast<int16_t>(m.castling == KING_SIDE ? m.to - 1 : m.to + 1);
}

// The record's ep_square means two things: on a double push it names the empty square passed
// over, on an en-passant capture the occupied square of the pawn taken; the board tells which.
// Kept out of line, so that the short way keeps its few registers.
[[gnu::noinline]] void make_special(const Move& m, int16_t p) {
    if (m.ep_square != 0 && board[m.ep_square] == 0) {
        ep_target[p] = m.ep_square;
    } else if (m.ep_square != 0) {
        take_from_sets(board[m.ep_square], m.ep_square);
        board[m.ep_square] = 0;
        material[p] -= piece_value[PAWN];
    } else if (m.captured != 0) {
        take_captured(m, p);
    }

    const int16_t mover = board[m.from];
    shift_piece(mover, m.from, m.to);

    if (m.promotion != 0) {
        const int16_t promoted = static_cast<int16_t>(m.promotion * side);
        take_from_sets(mover, m.to);
        put_in_sets(promoted, m.to);
        board[m.to] = promoted;
        const int16_t gain = static_cast<int16_t>(piece_value[m.promotion] - piece_value[PAWN]);
        material[p] -= gain;
        nonpawn_material[p] += piece_value[m.promotion];
    } else if (m.castling != NO_CASTLING) {
        shift_piece(static_cast<int16_t>(ROOK * side), rook_corner(m), rook_landing(m));
        has_castled[side_index(side)] = 1;
    }
    update_king_square(mover, m.to);
}

// An en-passant capture is the one record with both an ep_square and a captured pawn; a double
// push has an ep_square but restores nothing. `side` is the mover's again.
[[gnu::noinline]] void unmake_special(const Move& m) {
    // A promoted piece leaves the board and the pawn comes back on its square.
    const int16_t arrived = board[m.to];
    if (m.promotion != 0) {
        take_from_sets(arrived, m.to);
        put_in_sets(side, m.from);
        board[m.from] = side;
        board[m.to] = 0;
    } else {
        shift_piece(arrived, m.to, m.from);
    }
    if (m.ep_square != 0 && m.captured == PAWN) {
        board[m.ep_square] = static_cast<int16_t>(-side);
        put_in_sets(board[m.ep_square], m.ep_square);
    } else if (m.captured != 0) {
        board[m.to] = static_cast<int16_t>(m.captured * -side);
        put_in_sets(board[m.to], m.to);
    }
    if (m.castling != NO_CASTLING) {
        shift_piece(static_cast<int16_t>(ROOK * side), rook_landing(m), rook_corner(m));
        has_castled[side_index(side)] = 0;
    }
    update_king_square(arrived, m.from);
}

} // namespace

// Material is kept from the side to move's view, so the parent's figure is negated and then
// lowered by whatever the mover gained. Only the king's squares of a castling move are
// counted in touch_count; the king's home square alone is enough to end both rights. Plain
// moves and captures, nearly all that the search makes, take the short way.
void make_move(int16_t index) {
    const Move& m = move_list[index];
    last_move = index;
    const int16_t p = ++ply;
    last_to[p] = m.to;
    ep_target[p] = 0;
    material[p] = -material[p - 1];
    nonpawn_material[p] = nonpawn_material[p - 1];
    count_touch(touch_count[m.from]);
    count_touch(touch_count[m.to]);

    if (is_special(m)) {
        make_special(m, p);
    } else {
        if (m.captured != 0) take_captured(m, p);
        const int16_t mover = board[m.from];
        shift_piece(mover, m.from, m.to);
        update_king_square(mover, m.to);
    }
    side = static_cast<int16_t>(-side);
}

// The same record, read backwards.
void unmake_move(int16_t index) {
    const Move& m = move_list[index];
    side = static_cast<int16_t>(-side);
    --ply;
    uncount_touch(touch_count[m.from]);
    uncount_touch(touch_count[m.to]);

    if (is_special(m)) {
        unmake_special(m);
        return;
    }
    const int16_t arrived = board[m.to];
    shift_piece(arrived, m.to, m.from);
    if (m.captured != 0) {
        const int16_t victim = static_cast<int16_t>(m.captured * -side);
        board[m.to] = victim;
        put_in_sets(victim, m.to);
    }
    update_king_square(arrived, m.from);
}
