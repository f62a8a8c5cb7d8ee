// Standard algebraic notation of a move. Which other moves could be meant, and whether the move
// checks or mates, are questions for the move generator on the board itself; the generator
// writes into the shared move list and the per-ply tables, so the state is saved whole before
// and put back after, and the game never sees that the question was asked.
#include "position/san.h"

#include <cstring>

#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "position/rules.h"
#include "position/state.h"

namespace {

GameState saved; // one move at a time is written; too large for a small stack

int16_t kind_on(int16_t square) {
    const int16_t piece = board[square];
    return piece < 0 ? static_cast<int16_t>(-piece) : piece;
}

// What the origin square must add so that no other legal move of the same kind of piece to the
// same destination could be meant: nothing, the file, the rank, or both, in that order of
// preference. The current ply's list is freshly generated.
void append_origin(const Move& move, char*& out) {
    bool rival = false;
    bool same_file = false;
    bool same_rank = false;
    for (int16_t r = first_move[ply]; r < first_move[ply + 1]; ++r) {
        const Move& other = move_list[r];
        if (other.to != move.to || other.from == move.from) continue;
        if (board[other.from] != board[move.from] || !is_legal_move(r)) continue;
        rival = true;
        same_file = same_file || file_of(other.from) == file_of(move.from);
        same_rank = same_rank || row_of(other.from) == row_of(move.from);
    }
    if (!rival) return;
    if (!same_file) {
        *out++ = file_letter(move.from);
    } else if (!same_rank) {
        *out++ = rank_digit(move.from);
    } else {
        *out++ = file_letter(move.from);
        *out++ = rank_digit(move.from);
    }
}

// The move without its check mark, written from the position before it.
char* write_move(const Move& move, char* out) {
    if (move.castling != NO_CASTLING) {
        std::strcpy(out, move.castling == KING_SIDE ? "O-O" : "O-O-O");
        return out + std::strlen(out);
    }
    const int16_t kind = kind_on(move.from);
    if (kind == PAWN) {
        if (move.captured != 0) *out++ = file_letter(move.from);
    } else {
        *out++ = ENGLISH_LETTERS[kind];
        append_origin(move, out);
    }
    if (move.captured != 0) *out++ = 'x';
    *out++ = file_letter(move.to);
    *out++ = rank_digit(move.to);
    if (move.promotion != 0) {
        *out++ = '=';
        *out++ = ENGLISH_LETTERS[move.promotion];
    }
    return out;
}

} // namespace

SanMove san_move(int16_t index) {
    SanMove san{};
    const Move move = move_list[index];
    san.from = move.from;
    san.to = move.to;
    saved = state;
    generate_moves(1);
    char* out = write_move(move, san.text);
    // The same move in the freshly generated list (the generation may have moved it).
    const int16_t again = find_listed_move(move.from, move.to, move.promotion);
    if (again >= 0) {
        make_move(again);
        const bool check = side_to_move_in_check();
        san.ends_game = !has_legal_move();
        if (check) *out++ = san.ends_game ? '#' : '+';
    }
    *out = 0;
    state = saved;
    return san;
}
