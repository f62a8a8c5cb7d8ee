// Square names and moves in coordinates: the one notation in which every square is read from
// the user and shown to the user, and in which the tools write moves.
#include "position/notation.h"

#include "position/state.h"

namespace {

constexpr int16_t FIRST_SQUARE = 21; // A1
constexpr int16_t LAST_SQUARE = 98;  // H8

} // namespace

// The border columns inside the range are told apart by their board entry, which always holds
// OFF_BOARD there, so the caller may pass any index at all.
char* square_name(int16_t square, char* out) {
    if (square < FIRST_SQUARE || square > LAST_SQUARE || board[square] == OFF_BOARD) {
        out[0] = '-';
        out[1] = '-';
        out[2] = 0;
        return out;
    }
    out[0] = static_cast<char>(64 + square % 10);
    out[1] = static_cast<char>(47 + square / 10);
    out[2] = 0;
    return out;
}

// Only upper-case files count: every caller hands over text the key reader has upper-cased.
int16_t parse_square(const char* text) {
    if (text[0] < 'A' || text[0] > 'H') return 0;
    if (text[1] < '1' || text[1] > '8') return 0;
    return static_cast<int16_t>(text[0] + 10 * text[1] - 534);
}

char* coordinate_move(int16_t from, int16_t to, int16_t promotion, char* out) {
    out[0] = static_cast<char>('a' + file_of(from) - 1);
    out[1] = static_cast<char>('1' + row_of(from) - 2);
    out[2] = static_cast<char>('a' + file_of(to) - 1);
    out[3] = static_cast<char>('1' + row_of(to) - 2);
    out[4] = promotion >= ROOK && promotion <= QUEEN ? PROMOTION_LETTERS[promotion] : 0;
    out[5] = 0;
    return out;
}
