// The one notation of squares and moves: the game's square names (E2), the coordinates that FEN,
// the UCI mode and algebraic notation write (e2, e2e4, e7e8q), and the letters of the pieces in
// them. Every square the program reads or writes as text goes through here.
#pragma once
#include <cstdint>

#include "position/language.h"
#include "position/state.h"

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

// The file letter (a..h) and the rank digit (1..8) of a playing square.
constexpr char file_letter(int16_t square) { return static_cast<char>('a' + file_of(square) - 1); }
constexpr char rank_digit(int16_t square) { return static_cast<char>('1' + row_of(square) - 2); }

// The game's name of a square, upper case ("E2"), or "--" for an index that is no playing
// square. out holds at least 3 bytes; returns out.
char* square_name(int16_t square, char* out);
// The square the game's name at the start of text names ("E2"; upper case only: the key reader
// upper-cases every entry), or 0 when it names none.
int16_t parse_square(const char* text);
// The square that the coordinates at the start of text name as FEN and the UCI mode write them
// ("e2"; lower case only), or 0 when they name none.
int16_t parse_coordinate_square(const char* text);

// A move in lower-case coordinates, as the tools and chess GUIs write it: e2e4, or e7e8q with the
// promotion piece (q, n, b, r; 0 for none). out holds at least 6 bytes; returns out.
char* coordinate_move(int16_t from, int16_t to, int16_t promotion, char* out);
