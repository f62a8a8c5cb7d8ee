// The position editor (command PB): change or clear the board piece by piece, then the side to
// move and, if wanted, the en-passant file and the castling rights.
#include "commands/editor.h"

#include <cstring>

#include "display/board_view.h"
#include "display/graphics.h"
#include "display/key_prompt.h"
#include "display/message_area.h"
#include "display/texts.h"
#include "position/notation.h"
#include "position/state.h"

namespace {

// The answer is a given letter only when it is that one letter and nothing more.
bool answered(const char* answer, Text letter) { return std::strcmp(answer, text_of(letter)) == 0; }

bool ask(Text question, Text letter) {
    char answer[6];
    return answered(prompt_and_read(text_of(question), answer), letter);
}

void clear_board() {
    for (int16_t sq = FIRST_SQUARE; sq <= LAST_SQUARE; ++sq)
        if (board[sq] != OFF_BOARD) board[sq] = 0;
}

// The kind a piece letter of the language spoken names (0 for "." ... 6 for K), either case,
// or -1.
int16_t kind_of_letter(char letter) {
    for (int16_t kind = 0; kind <= KING; ++kind)
        if (upper(piece_letter(language, kind)) == upper(letter)) return kind;
    return -1;
}

// One piece entry such as KE1 or .E2: the square it changes, or 0 when it is nonsense.
int16_t entry_square(const char* entry, int16_t* kind) {
    if (std::strlen(entry) < 3) return 0;
    *kind = kind_of_letter(entry[0]);
    if (*kind < 0) return 0;
    const int16_t square = parse_square(entry + 1);
    if (square == 0) return 0;
    const bool first_or_last_rank = square <= SQ_H1 || square >= SQ_A8;
    if (*kind == PAWN && first_or_last_rank) return 0;
    return square;
}

// Piece sets, material, king squares and king counts, taken afresh from the board; true when each
// side has exactly one king.
bool recount() {
    collect_pieces();
    count_material();
    int16_t white_kings = 0;
    int16_t black_kings = 0;
    for (int16_t sq = FIRST_SQUARE; sq <= LAST_SQUARE; ++sq) {
        if (board[sq] == KING) {
            ++white_kings;
            white_king_sq = sq;
        } else if (board[sq] == -KING) {
            ++black_kings;
            black_king_sq = sq;
        }
    }
    return white_kings == 1 && black_kings == 1;
}

void ask_side_to_move() {
    for (;;) {
        char answer[6];
        prompt_and_read(text_of(Text::SIDE_TO_MOVE_PROMPT), answer);
        if (answered(answer, Text::WHITE_KEY)) {
            side = WHITE_SIDE;
            return;
        }
        if (answered(answer, Text::BLACK_KEY)) {
            side = BLACK_SIDE;
            material[0] = -material[0];
            return;
        }
    }
}

// The en-passant target on a file (rank 6 with White to move, rank 3 with Black): what the
// answer names, an upper-case file letter; 0 when it names no file.
int16_t en_passant_square(const char* answer) {
    const char name[3] = {answer[0], side == WHITE_SIDE ? '6' : '3', 0};
    return parse_square(name);
}

void ask_en_passant() {
    char answer[6];
    prompt_and_read(text_of(Text::EN_PASSANT_PROMPT), answer);
    const int16_t target = en_passant_square(answer);
    if (target == 0) return;
    if (!en_passant_possible(board, target, side)) {
        moveto(1, message_y);
        message(text_of(Text::NONSENSE));
        return;
    }
    ep_target[0] = target;
}

// A rook corner's castling is denied by marking its rook as moved.
void ask_castling(Text question, int16_t rook_corner) {
    if (ask(question, Text::NO_KEY)) touch_count[rook_corner] = 1;
}

void ask_rights() {
    ask_en_passant();
    ask_castling(Text::BLACK_SHORT_CASTLING_PROMPT, SQ_H8);
    ask_castling(Text::BLACK_LONG_CASTLING_PROMPT, SQ_A8);
    ask_castling(Text::WHITE_SHORT_CASTLING_PROMPT, SQ_H1);
    ask_castling(Text::WHITE_LONG_CASTLING_PROMPT, SQ_A1);
}

// Reads entries such as KE1, DH4, PF7 or .E2 (in English QH4) until an empty one; "." clears
// the square.
void enter_pieces(int16_t colour) {
    for (;;) {
        char entry[6];
        prompt_and_read("", entry);
        if (entry[0] == 0) return;
        int16_t kind = 0;
        const int16_t square = entry_square(entry, &kind);
        if (square == 0) {
            moveto(1, message_y);
            message(text_of(Text::NONSENSE));
            continue;
        }
        board[square] = static_cast<int16_t>(kind * colour);
        show_position();
    }
}

} // namespace

// Works on the position as it stands: what the user does not change stays. The dialogue has no
// way out but a position with one king a side; the game then goes on from it at ply 0, with
// nothing to take back.
void edit_position() {
    ply = 0;
    for (;;) {
        if (ask(Text::CLEAR_BOARD_PROMPT, Text::YES_KEY)) clear_board();
        show_position();
        message(text_of(Text::WHITE_PIECES));
        enter_pieces(WHITE_SIDE);
        message(text_of(Text::BLACK_PIECES));
        enter_pieces(BLACK_SIDE);
        if (recount()) break;
        message(text_of(Text::NO_KING_EACH));
        show_position();
    }
    ask_side_to_move();
    reset_castling_counters();
    ep_target[0] = 0;
    if (ask(Text::RIGHTS_PROMPT, Text::YES_KEY)) ask_rights();
    show_position();
}
