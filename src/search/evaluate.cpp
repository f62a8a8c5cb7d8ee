// The static evaluation: material balance plus a positional sum built square by square, in
// hundredths of a pawn from the side to move's view. It also rejects positions reached by an
// illegal move (the side to move could take the king) and records whether the side to move is
// in check, which is what lets the search work with pseudo-legal moves.
#include "search/evaluate.h"

#include <cstdlib>
#include <cstring>

#include "position/attack.h"
#include "position/state.h"

namespace {

constexpr int WHITE_ENTRY = 0; // entry of White's pieces in the counting tables
constexpr int BLACK_ENTRY = 1; // entry of Black's pieces

// Rebuilt from the board by count_pawns_and_rooks before every full evaluation.
int16_t pawn_file_count[10][2];    // pawns of each colour per file; files 0 and 9 stay empty
int16_t rook_file_count[10][2];    // rooks of each colour per file; files 0 and 9 stay empty
int16_t pawn_attack_count[120][2]; // pawns of each colour attacking each square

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

// The pawn term shared by both colours. `forward` is +10 for White and -10 for Black; `a` is
// the pawn's advance (3 on its second rank ... 8 on its seventh); `path_ends` is the first
// square that the passed-pawn test no longer looks at.
int pawn_value(int sq, int f, int a, int development, int forward, int own, int enemy,
               const int16_t* pawn_table) {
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
    if (forward > 0) {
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

// Both kings covered, whatever the side to move.
bool insufficient_material(int pawns, int n, int m) {
    if (pawns != 0) return false;
    return n <= 350 || n == 650 || (std::abs(m) < 100 && n <= 700);
}

} // namespace

void count_pawns_and_rooks() {
    std::memset(&pawn_attack_count[21], 0, sizeof(pawn_attack_count[0]) * (98 - 21 + 1));
    std::memset(pawn_file_count, 0, sizeof pawn_file_count);
    std::memset(rook_file_count, 0, sizeof rook_file_count);
    for (int s = 21; s <= 98; ++s) {
        const int16_t piece = board[s];
        const int f = file_of(s);
        switch (piece) {
        case PAWN:
            ++pawn_attack_count[s + 9][WHITE_ENTRY];
            ++pawn_attack_count[s + 11][WHITE_ENTRY];
            ++pawn_file_count[f][WHITE_ENTRY];
            break;
        case -PAWN:
            ++pawn_attack_count[s - 9][BLACK_ENTRY];
            ++pawn_attack_count[s - 11][BLACK_ENTRY];
            ++pawn_file_count[f][BLACK_ENTRY];
            break;
        case ROOK:
            ++rook_file_count[f][WHITE_ENTRY];
            break;
        case -ROOK:
            ++rook_file_count[f][BLACK_ENTRY];
            break;
        default:
            break;
        }
    }
}

int16_t white_pawn_value(int16_t square, int16_t row, int16_t file, int16_t development) {
    return static_cast<int16_t>(pawn_value(square, file, row, development, 10, WHITE_ENTRY,
                                           BLACK_ENTRY, white_pawn_table));
}

int16_t black_pawn_value(int16_t square, int16_t row, int16_t file, int16_t development) {
    return static_cast<int16_t>(pawn_value(square, file, 11 - row, development, -10, BLACK_ENTRY,
                                           WHITE_ENTRY, black_pawn_table));
}

// The positional sum S is built from White's view and turned to the side to move's at the end.
// The lazy exit skips it when the material alone lies far outside the caller's window.
int16_t evaluate(int16_t alpha, int16_t beta, int16_t side) {
    if (side == WHITE_SIDE) {
        if (is_attacked(black_king_sq, WHITE_SIDE) != 0) return static_cast<int16_t>(32000 - ply);
        in_check = is_attacked(white_king_sq, BLACK_SIDE);
    } else {
        if (is_attacked(white_king_sq, BLACK_SIDE) != 0) return static_cast<int16_t>(32000 - ply);
        in_check = is_attacked(black_king_sq, WHITE_SIDE);
    }

    const int n = nonpawn_material[ply];
    const int m = material[ply];
    if (n > 700 && (m < alpha - 350 || m > beta + 350)) return static_cast<int16_t>(m);

    count_pawns_and_rooks();
    const int dw = development_count(has_castled[side_index(WHITE_SIDE)], SQ_B1, SQ_C1, SQ_F1,
                                     SQ_G1);
    const int db = development_count(has_castled[side_index(BLACK_SIDE)], SQ_B8, SQ_C8, SQ_F8,
                                     SQ_G8);

    int s = 0;
    int pawns = 0;
    int white_bishops = 0;
    int black_bishops = 0;
    int white_rooks_high = 0; // white rooks on ranks 7 and 8
    int black_rooks_low = 0;  // black rooks on ranks 2 and 1

    for (int row = 2; row <= 9; ++row) {
        for (int f = 1; f <= 8; ++f) {
            const int sq = 10 * row + f;
            switch (board[sq]) {
            case 0:
                break;
            case PAWN:
                s += white_pawn_value(static_cast<int16_t>(sq), static_cast<int16_t>(row),
                                      static_cast<int16_t>(f), static_cast<int16_t>(dw));
                ++pawns;
                break;
            case -PAWN:
                s -= black_pawn_value(static_cast<int16_t>(sq), static_cast<int16_t>(row),
                                      static_cast<int16_t>(f), static_cast<int16_t>(db));
                ++pawns;
                break;
            case ROOK:
                if (sq >= 81) ++white_rooks_high;
                s += rook_file_term(f, WHITE_ENTRY, BLACK_ENTRY);
                break;
            case -ROOK:
                if (sq <= 38) ++black_rooks_low;
                s -= rook_file_term(f, BLACK_ENTRY, WHITE_ENTRY);
                break;
            case BISHOP:
                // A bishop in front of the d- or e-pawn on its home square blocks it.
                if ((sq == 44 || sq == 45) && board[sq - 10] == PAWN) s -= 20;
                ++white_bishops;
                break;
            case -BISHOP:
                if ((sq == 74 || sq == 75) && board[sq + 10] == -PAWN) s += 20;
                ++black_bishops;
                break;
            case KNIGHT:
                s += centre_table[sq] / 2;
                break;
            case -KNIGHT:
                s -= centre_table[sq] / 2;
                break;
            case QUEEN:
                // An early queen sortie is charged; once developed, the queen seeks the king.
                if (dw < 4) {
                    if (sq > 28) s -= 15;
                } else {
                    s -= 2 * distance(sq, black_king_sq);
                }
                break;
            case -QUEEN:
                if (db < 4) {
                    if (sq < 91) s += 15;
                } else {
                    s += 2 * distance(sq, white_king_sq);
                }
                break;
            case KING:
                if (n < MIDDLEGAME) {
                    s += centre_table[sq];
                    // The opposition counts against the side that has to move.
                    const int gap = std::abs(sq - black_king_sq);
                    if (gap == 20 || gap == 2) {
                        const int d = n == 0 ? 30 : 10;
                        s += side == WHITE_SIDE ? -d : d;
                    }
                } else {
                    s += white_king_middlegame(sq);
                }
                break;
            case -KING:
                if (n < MIDDLEGAME) {
                    s -= centre_table[sq];
                } else {
                    s -= black_king_middlegame(sq);
                }
                break;
            default:
                break;
            }
        }
    }

    if (insufficient_material(pawns, n, m)) return 0;

    if (white_bishops >= 2) s += 15;
    if (black_bishops >= 2) s -= 15;

    if (white_rooks_high > 0 && black_king_sq >= 81) {
        s += 10;
        if (white_rooks_high > 1) s += 25;
    }
    if (black_rooks_low > 0 && white_king_sq <= 38) {
        s -= 10;
        if (black_rooks_low > 1) s -= 25;
    }

    if (side == BLACK_SIDE) s = -s;
    // Mobility gained by the move that led here; the root has no such move.
    if (ply >= 1) s -= (mobility[ply] - mobility[ply - 1]) / 16;
    return static_cast<int16_t>(m + s);
}
