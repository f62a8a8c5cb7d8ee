// The user's move typed at the prompt: found among the generated moves, played, shown, and taken
// back again when it leaves the mover's own king attacked.
#include "commands/user_move.h"

#include <cstdio>
#include <cstring>

#include "commands/game_moves.h"
#include "commands/move_print.h"
#include "display/board_view.h"
#include "display/graphics.h"
#include "display/message_area.h"
#include "display/texts.h"
#include "position/attack.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "position/rules.h"
#include "position/state.h"

namespace {

// The piece a promotion key chooses (the generator lists a pawn's promotions as queen, knight,
// bishop, rook, the order of PROMOTION_KEYS); no key, or one that chooses none, keeps the queen.
int16_t promotion_choice(char key) {
    constexpr int16_t KINDS[4] = {QUEEN, KNIGHT, BISHOP, ROOK};
    const int16_t step = promotion_step(language, key);
    return KINDS[step < 0 ? 0 : step];
}

// The record of the current ply's list that goes from origin to destination, or -1; for a
// promotion, the one to the piece the choice key names.
int16_t find_move(int16_t origin, int16_t destination, char choice) {
    const int16_t plain = find_listed_move(origin, destination, 0);
    if (plain >= 0) return plain;
    return find_listed_move(origin, destination, promotion_choice(choice));
}

void refuse_move(int16_t index, int16_t previous_last_move) {
    char name[3];
    if (side == BLACK_SIDE) {
        std::snprintf(message_buffer, sizeof message_buffer, text_of(Text::WHITE_KING_IN_CHECK),
                      square_name(white_king_sq, name));
    } else {
        std::snprintf(message_buffer, sizeof message_buffer, text_of(Text::BLACK_KING_IN_CHECK),
                      square_name(black_king_sq, name));
    }
    new_line();
    message(message_buffer);
    unmake_move(index);
    record_take_back();
    last_move = previous_last_move;
    show_position();
}

} // namespace

// Answers 1 when the move was played and stands. The search is not involved: the generator's
// pseudo-legal moves are matched, and a move into check is caught after it is made.
//
// While a move can still be taken back (ply 1), generating here rewrites the part of the list
// that begins at first_move[1]; in two-player mode that is where the last move's record lies.
// An entry that matches nothing must leave that record as it was, so that ZU still unmakes the
// move that was made.
int16_t play_user_move(const char* text) {
    if (std::strlen(text) < 4) return 0;
    const int16_t origin = parse_square(text);
    const int16_t destination = parse_square(text + 2);

    const Move last_made = move_list[last_move];
    generate_moves(1);
    const int16_t index = find_move(origin, destination, text[4]);
    if (index < 0) {
        if (ply == 1) move_list[last_move] = last_made;
        return 0;
    }

    commit_last_move();
    new_line();
    outtext(text_of(Text::MOVE_PLAYED));
    print_move(index);

    const int16_t previous_last_move = last_move;
    record_move(index, BY_PLAYER);
    make_move(index);
    show_position();
    if (king_capturable()) {
        refuse_move(index, previous_last_move);
        return 0;
    }
    new_line();
    return 1;
}
