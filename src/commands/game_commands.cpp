// The commands that act on the game without playing a move: ZL lists the moves of the side to
// move, ZU takes back the last move, TI sets the search depth.
#include "commands/game_commands.h"

#include <cstdio>

#include "commands/game_moves.h"
#include "commands/move_print.h"
#include "display/board_view.h"
#include "display/graphics.h"
#include "display/key_prompt.h"
#include "display/message_area.h"
#include "display/texts.h"
#include "position/attack.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "position/rules.h"
#include "position/state.h"

namespace {

// The moves just generated at the current ply, eleven to a line.
void print_move_list() {
    const int16_t first = first_move[ply];
    std::snprintf(message_buffer, sizeof message_buffer, text_of(Text::POSSIBLE_MOVES),
                  move_count - first);
    new_line();
    message(message_buffer);
    for (int16_t i = first; i < move_count; ++i) {
        print_move(i);
        if ((i - first) % MOVES_PER_LINE == MOVES_PER_LINE - 1) new_line();
    }
    new_line();
}

// A decimal number as the user typed it: an optional sign, then the digits up to the first
// other character; no digits at all give 0. The answer holds four characters at most, so it
// cannot overflow.
int16_t read_number(const char* text) {
    int16_t sign = 1;
    if (*text == '-' || *text == '+') {
        if (*text == '-') sign = -1;
        ++text;
    }
    int16_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = static_cast<int16_t>(10 * value + (*text - '0'));
    return static_cast<int16_t>(sign * value);
}

} // namespace

// Lists the pseudo-legal moves, so a pinned piece's moves are counted too. Nothing is committed:
// the listing works at the current ply, and the record of a move that can still be taken back
// is put back afterwards, since a generation at ply 1 may write over it.
void list_moves() {
    const Move last_made = move_list[last_move];
    generate_moves(1);
    if (king_capturable()) {
        message(text_of(Text::KING_CAN_BE_CAPTURED));
    } else {
        print_move_list();
    }
    if (ply == 1) move_list[last_move] = last_made;
}

// Only the move made at the root can be taken back, and only once: every commit of the position
// ends that chance.
void take_back() {
    if (ply != 1) {
        message(text_of(Text::NOTHING_TO_TAKE_BACK));
        return;
    }
    unmake_move(last_move);
    record_take_back();
    show_position();
}

void set_search_depth() {
    char answer[6];
    const int16_t depth = read_number(prompt_and_read(text_of(Text::NEW_DEPTH_PROMPT), answer));
    if (depth < MIN_DEPTH_SETTING || depth > MAX_DEPTH_SETTING) {
        message(text_of(Text::WRONG_DEPTH));
        return;
    }
    search_depth = depth;
    std::snprintf(message_buffer, sizeof message_buffer, text_of(Text::DEPTH_SET), depth);
    message(message_buffer);
}
