// Test helpers for positions, records and consistency checks.
#include "support/position_setup.h"

#include <gtest/gtest.h>

#include "position/attack.h"
#include "position/fen.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"

void load_position(const std::string& fen) {
    std::string error;
    // ADD_FAILURE does not stop the test, so the caller carries on after a refusal.
    if (!load_fen(fen, error)) ADD_FAILURE() << "FEN refused: " << fen << ": " << error;
}

int16_t find_record(int16_t from, int16_t to, int16_t promotion) {
    return find_listed_move(from, to, promotion);
}

// Regenerates the current ply's list, finds the record that matches the text and makes it. The
// move is not tested for leaving the king in check; mover_in_check can tell that afterwards. The
// returned index is what unmake_move needs, and -1 means nothing was made.
int16_t play_move(const std::string& move) {
    int16_t promotion = 0;
    // Only a fifth character names a promotion, as in "e7e8q". A letter that matches no kind
    // leaves 0, so the search is then for a plain move.
    if (move.size() == 5)
        for (int16_t kind = ROOK; kind <= QUEEN; ++kind)
            if (PROMOTION_LETTERS[kind] == move[4]) promotion = kind;
    generate_moves(1);
    // Text shorter than four characters is not parsed, which keeps the reads inside the string;
    // square 0 is border and stands for no square.
    const int16_t from = move.size() >= 4 ? parse_coordinate_square(move.c_str()) : 0;
    const int16_t to = move.size() >= 4 ? parse_coordinate_square(move.c_str() + 2) : 0;
    const int16_t index = find_listed_move(from, to, promotion);
    if (index < 0) {
        ADD_FAILURE() << "no move " << move << " among " << list_text();
        return -1;
    }
    make_move(index);
    return index;
}

std::string move_text(const Move& m) {
    // Room for four coordinate characters, a promotion letter and the terminator. The std::string
    // is built before this buffer goes out of scope.
    char text[6];
    return coordinate_move(m.from, m.to, m.promotion, text);
}

// Reads the list as it stands, so generate_moves must have run for the current ply.
std::string list_text() {
    std::string text;
    for (int16_t i = first_move[ply]; i < first_move[ply + 1]; ++i) {
        if (!text.empty()) text += ' ';
        text += move_text(move_list[i]);
    }
    return text;
}

// Recounts the board as position_problem does, but goes on to the piece sets and does not count
// the kings.
std::string consistency_problem() {
    int balance = 0;
    int nonpawn = 0;
    int16_t white_king = 0, black_king = 0;
    for (int sq = 0; sq < 120; ++sq) {
        const int16_t piece = board[sq];
        const bool border =
            sq < FIRST_SQUARE || sq > LAST_SQUARE || file_of(sq) == 0 || file_of(sq) == 9;
        if (border) {
            if (piece != OFF_BOARD)
                return "border square " + std::to_string(sq) + " holds " + std::to_string(piece);
            continue;
        }
        if (piece == 0) continue;
        const int kind = piece > 0 ? piece : -piece;
        if (kind > KING) return "square " + std::to_string(sq) + " holds " + std::to_string(piece);
        balance += piece > 0 ? piece_value[kind] : -piece_value[kind];
        if (kind != PAWN) nonpawn += piece_value[kind];
        if (piece == KING) white_king = static_cast<int16_t>(sq);
        if (piece == -KING) black_king = static_cast<int16_t>(sq);
    }
    // The recount stays an int and is not cut to 16 bits, so here a total that has wrapped around
    // counts as a mismatch.
    if (material[ply] != balance * side)
        return "material " + std::to_string(material[ply]) + ", recount " +
               std::to_string(balance * side);
    if (nonpawn_material[ply] != nonpawn)
        return "nonpawn_material " + std::to_string(nonpawn_material[ply]) + ", recount " +
               std::to_string(nonpawn);
    if (white_king_sq != white_king) return "white_king_sq " + std::to_string(white_king_sq);
    if (black_king_sq != black_king) return "black_king_sq " + std::to_string(black_king_sq);
    return piece_set_problem();
}

std::string piece_set_problem() {
    // Piece codes run from -6 to 6 and are shifted by 6 to index the array. Entry 6, the code of
    // an empty square, stays empty and is compared as well.
    SquareSet expected[13] = {};
    SquareSet colours[2] = {};
    for (int sq = FIRST_SQUARE; sq <= LAST_SQUARE; ++sq) {
        const int16_t piece = board[sq];
        if (piece == 0 || piece == OFF_BOARD) continue;
        // The bit number counts playing squares row by row from 0: square 21 is bit 0, square 25
        // is bit 4 and square 98 is bit 63.
        expected[piece + 6] |= SquareSet{1} << (8 * (row_of(sq) - 2) + file_of(sq) - 1);
        colours[piece > 0 ? 1 : 0] |= SquareSet{1} << (8 * (row_of(sq) - 2) + file_of(sq) - 1);
    }
    for (int code = 0; code < 13; ++code)
        if (piece_set[code] != expected[code])
            return "piece_set of piece " + std::to_string(code - 6) + " differs from the board";
    if (colour_set[0] != colours[0]) return "colour_set of Black differs from the board";
    if (colour_set[1] != colours[1]) return "colour_set of White differs from the board";
    return "";
}

// Looks outward from the square for an attacker, using the board alone, so that it can serve as an
// independent check on is_attacked. The soak test compares the two results for equality, so this
// must return exactly 1 or 0.
int16_t attacked_on_board(int16_t square, int16_t by_side) {
    // A pawn attacks forwards, so the attacker stands one row behind the square as its own side
    // sees it: square 55 is attacked by white pawns on 44 and 46.
    const int16_t pawn_from = static_cast<int16_t>(by_side == WHITE_SIDE ? -10 : 10);
    for (int side_step : {-1, 1})
        if (board[square + pawn_from + side_step] == PAWN * by_side) return 1;
    // No bounds test is needed: a knight's jump changes the number by at most 21, so from squares
    // 21 to 98 it stays within 0 to 119.
    for (int j = 8; j <= 15; ++j)
        if (board[square + direction_offsets[j]] == KNIGHT * by_side) return 1;
    for (int i = 0; i <= 7; ++i) {
        int t = square + direction_offsets[i];
        int steps = 1;
        // The walk ends at the first piece or at the border, whose OFF_BOARD value is not 0.
        while (board[t] == 0) {
            t += direction_offsets[i];
            ++steps;
        }
        const int16_t piece = board[t];
        // The border or a piece of the other side blocks this direction, but the remaining ones
        // must still be tried.
        if (piece == OFF_BOARD || piece * by_side <= 0) continue;
        const int16_t kind = static_cast<int16_t>(piece * by_side);
        const bool diagonal = i <= 3;
        // A king reaches only the neighbouring square, which is why the steps are counted.
        if (kind == KING && steps == 1) return 1;
        if (kind == QUEEN || (kind == BISHOP && diagonal) || (kind == ROOK && !diagonal)) return 1;
    }
    return 0;
}

// Meant for use after make_move and before unmake_move: side has by then passed to the opponent,
// so the king examined is that of the player who just moved.
bool mover_in_check() {
    const int16_t king_sq = side == WHITE_SIDE ? black_king_sq : white_king_sq;
    return is_attacked(king_sq, side) != 0;
}
