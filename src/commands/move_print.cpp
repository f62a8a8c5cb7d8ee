// The printed form of a move: piece letter, origin, '-' or 'x', destination, promotion piece.
#include "commands/move_print.h"

#include <cstdio>
#include <cstdlib>

#include "display/graphics.h"
#include "display/message_area.h"
#include "display/texts.h"
#include "position/notation.h"
#include "position/state.h"

namespace {

// Draws one formatted piece of a move from message_buffer, so that the buffer is left holding
// the last piece drawn.
void draw_letter(int16_t kind) {
    std::snprintf(message_buffer, sizeof message_buffer, "%c", piece_letter(language, kind));
    outtext(message_buffer);
}

void draw_square(int16_t square) {
    char name[3];
    std::snprintf(message_buffer, sizeof message_buffer, "%s", square_name(square, name));
    outtext(message_buffer);
}

} // namespace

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
