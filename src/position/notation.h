// Square names (E2) and their indices, and moves in coordinates (e2e4): the notation that the
// rules, the tools and the user interface share.
#pragma once
#include <cstdint>

#include "position/language.h"

// The English letter of a piece kind (pawn 1 .. king 6), as FEN and algebraic notation write
// it: upper case, which FEN keeps for White and lowers for Black.
constexpr char ENGLISH_LETTERS[] = " PRBNQK";
constexpr char lower_case(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The promotion letter of a piece kind in coordinate moves (rook 2 'r' .. queen 5 'q'); blank
// for the kinds that are no promotion piece.
constexpr char PROMOTION_LETTERS[] = "  rbnq";

// The letters of the piece kinds (none, pawn .. king) in printed moves and in the position
// editor's entries, by language: the initials of the Czech names (pesec, vez, strelec, jezdec,
// dama, kral) and the English ones; the pawn's letter is lower case in both.
constexpr const char* PIECE_LETTERS[LANGUAGE_COUNT] = {".pVSJDK", ".pRBNQK"};
constexpr char piece_letter(Language l, int16_t kind) {
    return PIECE_LETTERS[language_index(l)][kind];
}

// The key typed after a promotion move for each promotion piece, in the order the generator
// lists a pawn's promotions (queen, knight, bishop, rook), upper case, by language. The Czech
// keys are the German initials (Springer, Laeufer, Turm) and the queen has none of its own: any
// other key makes a queen there. In English every piece has its initial.
constexpr const char* PROMOTION_KEYS[LANGUAGE_COUNT] = {" SLT", "QNBR"};
// How many records after the queen's the promotion a key chooses lies, or -1 for a key that
// chooses none.
constexpr int16_t promotion_step(Language l, char upper_key) {
    const char* keys = PROMOTION_KEYS[language_index(l)];
    for (int16_t step = 0; step < 4; ++step)
        if (keys[step] != ' ' && keys[step] == upper_key) return step;
    return -1;
}

char* square_name(int16_t square, char* out);
int16_t parse_square(const char* text);

// A move in lower-case coordinates, as the tools and chess GUIs write it: e2e4, or e7e8q with the
// promotion piece (q, n, b, r; 0 for none). out holds at least 6 bytes; returns out.
char* coordinate_move(int16_t from, int16_t to, int16_t promotion, char* out);
