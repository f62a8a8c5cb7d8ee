// The position editor (command PB): change or clear the board piece by piece, then the side to
// move and, if wanted, the en-passant file and the castling rights.
#include "commands/editor.h"

#include <cstdlib>
#include <cstring>

#include "commands/notation.h"
#include "display/board_view.h"
#include "display/graphics.h"
#include "position/state.h"
#include "shell/command_loop.h"
#include "shell/message_area.h"

namespace {

constexpr int16_t FIRST_SQUARE = 21; // A1
constexpr int16_t LAST_SQUARE = 98;  // H8

// The king and rook home squares, whose zero counters carry the castling rights.
constexpr int16_t CASTLING_HOMES[6] = {SQ_E1, SQ_A1, SQ_H1, SQ_E8, SQ_A8, SQ_H8};

void message(const char* text) {
    setcolor(WHITE);
    outtext(text);
    new_line();
}

// The answer is a given letter only when it is that one letter and nothing more.
bool answered(const char* answer, const char* letter) { return std::strcmp(answer, letter) == 0; }

bool ask(const char* question, const char* letter) {
    char answer[6];
    return answered(prompt_and_read(question, answer), letter);
}

void clear_board() {
    for (int16_t sq = FIRST_SQUARE; sq <= LAST_SQUARE; ++sq)
        if (board[sq] != OFF_BOARD) board[sq] = 0;
}

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The kind a piece letter names (0 for "." ... 6 for K), either case, or -1.
int16_t kind_of_letter(char letter) {
    for (int16_t kind = 0; kind <= KING; ++kind)
        if (upper(piece_letters[kind]) == upper(letter)) return kind;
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

// Material, king squares and king counts, taken afresh from the board; true when each side has
// exactly one king.
bool recount() {
    material[0] = 0;
    nonpawn_material[0] = 0;
    int16_t white_kings = 0;
    int16_t black_kings = 0;
    for (int16_t sq = FIRST_SQUARE; sq <= LAST_SQUARE; ++sq) {
        const int16_t piece = board[sq];
        if (piece == 0 || piece == OFF_BOARD) continue;
        const int16_t kind = static_cast<int16_t>(std::abs(piece));
        const int16_t sign = piece > 0 ? 1 : -1;
        material[0] = static_cast<int16_t>(material[0] + sign * piece_value[kind]);
        if (kind != PAWN) nonpawn_material[0] = static_cast<int16_t>(nonpawn_material[0] + piece_value[kind]);
        if (piece == KING) {
            ++white_kings;
            white_king_sq = sq;
        } else if (piece == -KING) {
            ++black_kings;
            black_king_sq = sq;
        }
    }
    return white_kings == 1 && black_kings == 1;
}

void ask_side_to_move() {
    for (;;) {
        char answer[6];
        prompt_and_read("Na tahu (B/C): ", answer);
        if (answered(answer, "B")) {
            side = WHITE_SIDE;
            return;
        }
        if (answered(answer, "C")) {
            side = BLACK_SIDE;
            material[0] = static_cast<int16_t>(-material[0]);
            return;
        }
    }
}

// Every piece counts as moved, except the kings and rooks on their home squares.
void reset_castling_counters() {
    for (int16_t sq = FIRST_SQUARE; sq <= LAST_SQUARE; ++sq) touch_count[sq] = 1;
    for (const int16_t sq : CASTLING_HOMES) touch_count[sq] = 0;
    ep_target[0] = 0;
}

// The en-passant target of a file, or 0 when the position does not allow one there: the
// target empty, the opponent's pawn on the square in front of it as after its double step, and
// the pawn's starting square behind the target empty. The generator trusts the target to be
// such a square, so nothing else may be given to it.
int16_t en_passant_target(char file_letter) {
    const int16_t forward = side == WHITE_SIDE ? 10 : -10; // from the target towards the mover's goal
    const int16_t target = static_cast<int16_t>(side == WHITE_SIDE ? file_letter + 6 : file_letter - 24);
    const int16_t pawn_sq = static_cast<int16_t>(target - forward);
    const int16_t start_sq = static_cast<int16_t>(target + forward);
    if (board[target] != 0 || board[start_sq] != 0) return 0;
    if (board[pawn_sq] != -side * PAWN) return 0;
    return target;
}

void ask_en_passant() {
    char answer[6];
    prompt_and_read("EnPassant linie: ", answer);
    const char file_letter = answer[0];
    if (file_letter < 'A' || file_letter > 'H') return;
    const int16_t target = en_passant_target(file_letter);
    if (target == 0) {
        moveto(1, message_y);
        message("Blbost");
        return;
    }
    ep_target[0] = target;
}

// A rook corner's castling is denied by marking its rook as moved.
void ask_castling(const char* question, int16_t rook_corner) {
    if (ask(question, "N")) touch_count[rook_corner] = 1;
}

void ask_rights() {
    ask_en_passant();
    ask_castling("Muze cerny 0-0? (A,N)  : ", SQ_H8);
    ask_castling("Muze cerny 0-0-0? (A,N): ", SQ_A8);
    ask_castling("Muze bily 0-0? (A,N)    : ", SQ_H1);
    ask_castling("Muze bily 0-0-0? (A,N)  : ", SQ_A1);
}

} // namespace

// Works on the position as it stands: what the user does not change stays. The dialogue has no
// way out but a position with one king a side; the game then goes on from it at ply 0, with
// nothing to take back.
void edit_position() {
    ply = 0;
    for (;;) {
        if (ask("Smazat sachovnici? (A/N)", "A")) clear_board();
        show_position();
        message("Bily");
        enter_pieces(WHITE_SIDE);
        message("Cerny");
        enter_pieces(BLACK_SIDE);
        if (recount()) break;
        message("Spatne postaveni, kazda strana musi mit krale");
        show_position();
    }
    ask_side_to_move();
    reset_castling_counters();
    if (ask("Zadat rosadu a EnPassant? (A/N): ", "A")) ask_rights();
    show_position();
}

// Reads entries such as KE1, DH4, PF7 or .E2 until an empty one; "." clears the square.
void enter_pieces(int16_t colour) {
    for (;;) {
        char entry[6];
        prompt_and_read("", entry);
        if (entry[0] == 0) return;
        int16_t kind = 0;
        const int16_t square = entry_square(entry, &kind);
        if (square == 0) {
            moveto(1, message_y);
            message("Blbost");
            continue;
        }
        board[square] = static_cast<int16_t>(kind * colour);
        show_position();
    }
}
