// Square names (E2) and their indices, and moves in coordinates (e2e4): the notation that the
// rules, the tools and the user interface share.
#pragma once
#include <cstdint>

// The English letter of a piece kind (pawn 1 .. king 6), as FEN and algebraic notation write
// it: upper case, which FEN keeps for White and lowers for Black.
constexpr char ENGLISH_LETTERS[] = " PRBNQK";
constexpr char lower_case(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The promotion letter of a piece kind in coordinate moves (rook 2 'r' .. queen 5 'q'); blank
// for the kinds that are no promotion piece.
constexpr char PROMOTION_LETTERS[] = "  rbnq";

char* square_name(int16_t square, char* out);
int16_t parse_square(const char* text);

// A move in lower-case coordinates, as the tools and chess GUIs write it: e2e4, or e7e8q with the
// promotion piece (q, n, b, r; 0 for none). out holds at least 6 bytes; returns out.
char* coordinate_move(int16_t from, int16_t to, int16_t promotion, char* out);
