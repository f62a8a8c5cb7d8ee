// Square names and the printed form of a move: the one notation in which every square and move
// is read from the user and shown to the user.
#include "commands/notation.h"

#include <cstdio>
#include <cstdlib>

#include "display/graphics.h"
#include "position/state.h"
#include "shell/message_area.h"

namespace {

constexpr int16_t FIRST_SQUARE = 21; // A1
constexpr int16_t LAST_SQUARE = 98;  // H8

// Draws one formatted piece of a move from message_buffer, so that the buffer is left holding
// the last piece drawn.
void draw_letter(int16_t kind) {
    std::snprintf(message_buffer, sizeof message_buffer, "%c", piece_letters[kind]);
    outtext(message_buffer);
}

void draw_square(int16_t square) {
    char name[3];
    std::snprintf(message_buffer, sizeof message_buffer, "%s", square_name(square, name));
    outtext(message_buffer);
}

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

// The letter is that of the piece on the origin square now, so a move is printed before it is
// made. Castling and en passant have no forms of their own: the king's step and the pawn's
// diagonal show them well enough.
void print_move(int16_t index) {
    const Move& move = move_list[index];
    draw_letter(static_cast<int16_t>(std::abs(board[move.from])));
    draw_square(move.from);
    outtext(move.captured == 0 ? "-" : "x");
    draw_square(move.to);
    if (move.promotion != 0) draw_letter(move.promotion);
    outtext(" ");
}

char* coordinate_move(int16_t from, int16_t to, int16_t promotion, char* out) {
    constexpr char PROMOTION_LETTERS[] = "  rbnq"; // by kind: rook 2, bishop 3, knight 4, queen 5
    out[0] = static_cast<char>('a' + file_of(from) - 1);
    out[1] = static_cast<char>('1' + row_of(from) - 2);
    out[2] = static_cast<char>('a' + file_of(to) - 1);
    out[3] = static_cast<char>('1' + row_of(to) - 2);
    out[4] = promotion >= ROOK && promotion <= QUEEN ? PROMOTION_LETTERS[promotion] : 0;
    out[5] = 0;
    return out;
}
