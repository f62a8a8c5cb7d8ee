// The static evaluation: material balance plus a positional sum built square by square, in
// hundredths of a pawn from the side to move's view. It also rejects positions reached by an
// illegal move (the side to move could take the king) and records whether the side to move is
// in check, which is what lets the search work with pseudo-legal moves.
//
// It runs at every node of the search, so it does not scan the board: it walks the sets of
// squares that make and unmake keep for each piece code, and sums the terms piece kind by piece
// kind. Every term is a plain sum, so the order of the visits does not matter.
#include "search/evaluate.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "position/attack.h"
#include "position/state.h"
#include "search/score.h"

namespace {

constexpr int WHITE_ENTRY = 0; // entry of White's pieces in the counting tables
constexpr int BLACK_ENTRY = 1; // entry of Black's pieces

// Rebuilt from the board by count_pawns_and_rooks before every full evaluation.
int16_t pawn_file_count[10][2];    // pawns of each colour per file; files 0 and 9 stay empty
int16_t rook_file_count[10][2];    // rooks of each colour per file; files 0 and 9 stay empty
int16_t pawn_attack_count[120][2]; // pawns of each colour attacking each square

// The pawns the last count entered in pawn_attack_count, so the next one clears just those.
SquareSet counted_white_pawns;
SquareSet counted_black_pawns;

// Calls visit(square) for every square of a set, in board order.
template <typename Visit>
void for_each_square(SquareSet set, Visit visit) {
    for (; set != 0; set &= set - 1) visit(first_square(set));
}

// The game phase: the middlegame terms hold from this much non-pawn material on.
constexpr int MIDDLEGAME = 2700;

int development_count(int castled, int16_t sq1, int16_t sq2, int16_t sq3, int16_t sq4) {
    return castled + (touch_count[sq1] > 0) + (touch_count[sq2] > 0) + (touch_count[sq3] > 0) +
           (touch_count[sq4] > 0);
}

// Rank-plus-file distance between two squares.
int distance(int a, int b) {
    return std::abs(row_of(a) - row_of(b)) + std::abs(file_of(a) - file_of(b));
}

// A king that has not castled and has lost the right to (its own square touched, or both
// rooks' corners touched) is charged this much in the middlegame.
constexpr int UNCASTLED_PENALTY = 35;

bool lost_castling(int16_t side_to_test, int16_t king_home, int16_t rook_h, int16_t rook_a) {
    if (has_castled[side_index(side_to_test)] != 0) return false;
    return touch_count[king_home] > 0 || (touch_count[rook_h] > 0 && touch_count[rook_a] > 0);
}

// Middlegame king term of White: castling, staying off the centre, and the shelter of the
// three files around the king (own pawns one or two ranks ahead, no open file for enemy rooks).
int white_king_middlegame(int sq) {
    int term = 0;
    if (lost_castling(WHITE_SIDE, SQ_E1, SQ_H1, SQ_A1)) term -= UNCASTLED_PENALTY;
    term -= 4 * centre_table[sq];
    const int f = file_of(sq);
    for (int k = -1; k <= 1; ++k) {
        if (board[sq + 10 + k] == PAWN) term += 15;
        if (board[sq + 20 + k] == PAWN) term += 6;
        if (pawn_file_count[f + k][BLACK_ENTRY] == 0 && rook_file_count[f + k][BLACK_ENTRY] > 0)
            term -= 12;
    }
    return term;
}

// Black's middlegame king term, from Black's view (the caller subtracts it).
int black_king_middlegame(int sq) {
    int term = 0;
    if (lost_castling(BLACK_SIDE, SQ_E8, SQ_H8, SQ_A8)) term -= UNCASTLED_PENALTY;
    term -= 4 * centre_table[sq];
    const int f = file_of(sq);
    for (int k = -1; k <= 1; ++k) {
        if (board[sq - 10 + k] == -PAWN) term += 15;
        if (board[sq - 20 + k] == -PAWN) term += 6;
        if (pawn_file_count[f + k][WHITE_ENTRY] == 0 && rook_file_count[f + k][WHITE_ENTRY] > 0)
            term -= 12;
    }
    return term;
}

// A rook's file term from its own side's view: a bonus on the central files c, d, e, more on
// a file without enemy pawns, and more still on a fully open one.
int rook_file_term(int f, int own, int enemy) {
    int term = 0;
    if (f >= 3 && f <= 5) term += 4;
    if (pawn_file_count[f][enemy] == 0) {
        term += 8;
        if (pawn_file_count[f][own] == 0) term += 5;
    }
    return term;
}

// The pawn term shared by both colours, from the pawn's own side's view. `a` is the pawn's
// advance (3 on its second rank ... 8 on its seventh).
template <int16_t COLOUR>
int pawn_value(int sq, int f, int a, int development) {
    constexpr bool WHITE_PAWN = COLOUR == WHITE_SIDE;
    constexpr int forward = WHITE_PAWN ? 10 : -10;
    constexpr int own = WHITE_PAWN ? WHITE_ENTRY : BLACK_ENTRY;
    constexpr int enemy = WHITE_PAWN ? BLACK_ENTRY : WHITE_ENTRY;
    const int16_t* const pawn_table = WHITE_PAWN ? white_pawn_table : black_pawn_table;

    const int n = nonpawn_material[ply];
    const int front = sq + forward;
    const bool supported = pawn_attack_count[sq][own] > 0 || pawn_attack_count[front][own] > 0;

    int v;
    if (n <= MIDDLEGAME) {
        v = 4 * a;
    } else {
        v = pawn_table[sq];
        const bool wing = f <= 2 || f >= 6;
        if (development < 4 && wing && a >= 5) v -= 15;
    }
    const int on_file = pawn_file_count[f][own];
    if (pawn_file_count[f - 1][own] == 0 && pawn_file_count[f + 1][own] == 0) {
        v -= 12;
        if (on_file > 1) v -= 12;
    }
    if (on_file > 1) v -= 15;
    if (supported) v += a;

    if (pawn_file_count[f][enemy] > 0) return v;

    if (pawn_attack_count[sq][own] == 0 &&
        pawn_attack_count[front][own] < pawn_attack_count[front][enemy]) {
        v -= 10;
        if (rook_file_count[f][enemy] > 0) v -= 8;
        return v;
    }

    // Passed unless an enemy pawn covers a square of its way up to its sixth rank.
    if constexpr (WHITE_PAWN) {
        for (int x = sq; x < 81; x += 10)
            if (pawn_attack_count[x][enemy] > 0) return v;
    } else {
        for (int x = sq; x > 38; x -= 10)
            if (pawn_attack_count[x][enemy] > 0) return v;
    }

    if (n >= MIDDLEGAME) {
        v += 8 * a;
        if (supported) v += 2 * a;
        return v;
    }
    v += 16 * a;
    if (rook_file_count[f][own] > 0) v += 2 * a;
    if (rook_file_count[f][enemy] > 0) v -= 2 * a;
    if (n == 0) v += 8 * a;
    if (supported) v += 4 * a;
    // A black piece on the front square, for either colour of pawn.
    if (board[front] < 0 && pawn_attack_count[front][own] == 0) v -= 4 * a;
    return v;
}

// The pieces' terms of S, White's view, kind by kind; the rook counts for the seventh-rank
// bonus come back through the arguments.
int pawn_terms(int dw, int db) {
    int s = 0;
    for_each_square(pieces_of(PAWN),
                    [&](int sq) { s += pawn_value<WHITE_SIDE>(sq, file_of(sq), row_of(sq), dw); });
    for_each_square(pieces_of(-PAWN), [&](int sq) {
        s -= pawn_value<BLACK_SIDE>(sq, file_of(sq), 11 - row_of(sq), db);
    });
    return s;
}

int rook_terms(int& white_rooks_high, int& black_rooks_low) {
    int s = 0;
    for_each_square(pieces_of(ROOK), [&](int sq) {
        if (sq >= 81) ++white_rooks_high;
        s += rook_file_term(file_of(sq), WHITE_ENTRY, BLACK_ENTRY);
    });
    for_each_square(pieces_of(-ROOK), [&](int sq) {
        if (sq <= 38) ++black_rooks_low;
        s -= rook_file_term(file_of(sq), BLACK_ENTRY, WHITE_ENTRY);
    });
    return s;
}

// Bishops in front of the d- or e-pawn on its home square block it; knights like the centre.
int minor_piece_terms() {
    int s = 0;
    for_each_square(pieces_of(BISHOP), [&](int sq) {
        if ((sq == 44 || sq == 45) && board[sq - 10] == PAWN) s -= 20;
    });
    for_each_square(pieces_of(-BISHOP), [&](int sq) {
        if ((sq == 74 || sq == 75) && board[sq + 10] == -PAWN) s += 20;
    });
    for_each_square(pieces_of(KNIGHT), [&](int sq) { s += centre_table[sq] / 2; });
    for_each_square(pieces_of(-KNIGHT), [&](int sq) { s -= centre_table[sq] / 2; });
    return s;
}

// An early queen sortie is charged; once developed, the queen seeks the enemy king.
int queen_terms(int dw, int db) {
    int s = 0;
    for_each_square(pieces_of(QUEEN), [&](int sq) {
        if (dw < 4) {
            if (sq > 28) s -= 15;
        } else {
            s -= 2 * distance(sq, black_king_sq);
        }
    });
    for_each_square(pieces_of(-QUEEN), [&](int sq) {
        if (db < 4) {
            if (sq < 91) s += 15;
        } else {
            s += 2 * distance(sq, white_king_sq);
        }
    });
    return s;
}

// In the endgame the kings go to the centre and the opposition counts against the side that
// has to move; in the middlegame they want to castle and stay sheltered.
int king_terms(int n, int16_t side_to_move) {
    int s = 0;
    for_each_square(pieces_of(KING), [&](int sq) {
        if (n >= MIDDLEGAME) {
            s += white_king_middlegame(sq);
            return;
        }
        s += centre_table[sq];
        const int gap = std::abs(sq - black_king_sq);
        if (gap == 20 || gap == 2) {
            const int d = n == 0 ? 30 : 10;
            s += side_to_move == WHITE_SIDE ? -d : d;
        }
    });
    for_each_square(pieces_of(-KING), [&](int sq) {
        s -= n >= MIDDLEGAME ? black_king_middlegame(sq) : centre_table[sq];
    });
    return s;
}

// Both kings covered, whatever the side to move.
bool insufficient_material(bool pawns, int n, int m) {
    if (pawns) return false;
    return n <= 350 || n == 650 || (std::abs(m) < 100 && n <= 700);
}

// A score is kept below the values that mean a mate or a king capture. Only a position set up
// with more material than a game can have (37 queens) comes near them: its 16-bit material has
// wrapped round, and unbounded it would be taken for a mate.
int16_t below_mates(int score) {
    return static_cast<int16_t>(std::clamp(score, -int{EVAL_LIMIT}, int{EVAL_LIMIT}));
}

} // namespace

void count_pawns_and_rooks() {
    for_each_square(counted_white_pawns, [](int sq) {
        pawn_attack_count[sq + 9][WHITE_ENTRY] = 0;
        pawn_attack_count[sq + 11][WHITE_ENTRY] = 0;
    });
    for_each_square(counted_black_pawns, [](int sq) {
        pawn_attack_count[sq - 9][BLACK_ENTRY] = 0;
        pawn_attack_count[sq - 11][BLACK_ENTRY] = 0;
    });
    std::memset(pawn_file_count, 0, sizeof pawn_file_count);
    std::memset(rook_file_count, 0, sizeof rook_file_count);

    counted_white_pawns = pieces_of(PAWN);
    counted_black_pawns = pieces_of(-PAWN);
    for_each_square(counted_white_pawns, [](int sq) {
        ++pawn_attack_count[sq + 9][WHITE_ENTRY];
        ++pawn_attack_count[sq + 11][WHITE_ENTRY];
        ++pawn_file_count[file_of(sq)][WHITE_ENTRY];
    });
    for_each_square(counted_black_pawns, [](int sq) {
        ++pawn_attack_count[sq - 9][BLACK_ENTRY];
        ++pawn_attack_count[sq - 11][BLACK_ENTRY];
        ++pawn_file_count[file_of(sq)][BLACK_ENTRY];
    });
    for_each_square(pieces_of(ROOK), [](int sq) { ++rook_file_count[file_of(sq)][WHITE_ENTRY]; });
    for_each_square(pieces_of(-ROOK), [](int sq) { ++rook_file_count[file_of(sq)][BLACK_ENTRY]; });
}

int16_t white_pawn_value(int16_t square, int16_t row, int16_t file, int16_t development) {
    return static_cast<int16_t>(pawn_value<WHITE_SIDE>(square, file, row, development));
}

int16_t black_pawn_value(int16_t square, int16_t row, int16_t file, int16_t development) {
    return static_cast<int16_t>(pawn_value<BLACK_SIDE>(square, file, 11 - row, development));
}

// The positional sum S is built from White's view and turned to the side to move's at the end.
// The lazy exit skips it when the material alone lies far outside the caller's window.
int16_t evaluate(int16_t alpha, int16_t beta, int16_t to_move) {
    if (to_move == WHITE_SIDE) {
        if (is_attacked(black_king_sq, WHITE_SIDE) != 0) return king_capture_score(ply);
        in_check = is_attacked(white_king_sq, BLACK_SIDE);
    } else {
        if (is_attacked(white_king_sq, BLACK_SIDE) != 0) return king_capture_score(ply);
        in_check = is_attacked(black_king_sq, WHITE_SIDE);
    }

    const int n = nonpawn_material[ply];
    const int m = material[ply];
    if (n > 700 && (m < alpha - 350 || m > beta + 350)) return below_mates(m);

    count_pawns_and_rooks();
    const bool pawns = (pieces_of(PAWN) | pieces_of(-PAWN)) != 0;
    if (insufficient_material(pawns, n, m)) return 0;

    const int dw =
        development_count(has_castled[side_index(WHITE_SIDE)], SQ_B1, SQ_C1, SQ_F1, SQ_G1);
    const int db =
        development_count(has_castled[side_index(BLACK_SIDE)], SQ_B8, SQ_C8, SQ_F8, SQ_G8);
    int white_rooks_high = 0; // white rooks on ranks 7 and 8
    int black_rooks_low = 0;  // black rooks on ranks 2 and 1
    int s = pawn_terms(dw, db) + rook_terms(white_rooks_high, black_rooks_low) +
            minor_piece_terms() + queen_terms(dw, db) + king_terms(n, to_move);

    if (more_than_one(pieces_of(BISHOP))) s += 15; // the bishop pair
    if (more_than_one(pieces_of(-BISHOP))) s -= 15;

    if (white_rooks_high > 0 && black_king_sq >= 81) {
        s += 10;
        if (white_rooks_high > 1) s += 25;
    }
    if (black_rooks_low > 0 && white_king_sq <= 38) {
        s -= 10;
        if (black_rooks_low > 1) s -= 25;
    }

    if (to_move == BLACK_SIDE) s = -s;
    // Mobility gained by the move that led here; the root has no such move.
    if (ply >= 1) s -= (mobility[ply] - mobility[ply - 1]) / 16;
    return below_mates(m + s);
}
