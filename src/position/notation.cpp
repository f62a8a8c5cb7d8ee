// Square names and moves in coordinates: the one notation in which every square is read from
// the user and shown to the user, and in which the tools write moves.
#include "position/notation.h"

namespace {

// The square of a file letter first_file .. first_file + 7 and a rank digit 1..8 at the start
// of text, or 0. The rank is read only after a file letter, so an empty text is safe.
int16_t square_of_letters(const char* text, char first_file) {
    if (text[0] < first_file || text[0] > first_file + 7) return 0;
    if (text[1] < '1' || text[1] > '8') return 0;
    return square_of(text[0] - first_file + 1, text[1] - '0');
}

} // namespace

// The border columns inside the range are told apart by their board entry, which always holds
// OFF_BOARD there, so the caller may pass any index at all.
char* square_name(int16_t square, char* out) {
    const bool playing =
        square >= FIRST_SQUARE && square <= LAST_SQUARE && board[square] != OFF_BOARD;
    out[0] = playing ? static_cast<char>(file_letter(square) - 'a' + 'A') : '-';
    out[1] = playing ? rank_digit(square) : '-';
    out[2] = 0;
    return out;
}

int16_t parse_square(const char* text) { return square_of_letters(text, 'A'); }

int16_t parse_coordinate_square(const char* text) { return square_of_letters(text, 'a'); }

char* coordinate_move(int16_t from, int16_t to, int16_t promotion, char* out) {
    out[0] = file_letter(from);
    out[1] = rank_digit(from);
    out[2] = file_letter(to);
    out[3] = rank_digit(to);
    out[4] = promotion >= ROOK && promotion <= QUEEN ? PROMOTION_LETTERS[promotion] : 0;
    out[5] = 0;
    return out;
}
