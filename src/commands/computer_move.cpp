// The computer's move in the game: the root search with hooks that write its reports into the
// message area and poll the keyboard, then the move played, its figures and the mate announced.
#include "commands/computer_move.h"

#include <cinttypes>
#include <cstdio>

#include "commands/game_moves.h"
#include "commands/move_print.h"
#include "display/board_view.h"
#include "display/console.h"
#include "display/graphics.h"
#include "display/message_area.h"
#include "display/texts.h"
#include "position/makemove.h"
#include "position/notation.h"
#include "position/state.h"
#include "search/evaluate.h"
#include "search/root_search.h"
#include "search/score.h"
#include "search/search.h"

namespace {

int16_t printed = 0; // root moves printed on the current message line

void report_iteration_start(void*, int16_t depth, int16_t alpha, int16_t beta) {
    new_line();
    setcolor(WHITE);
    std::snprintf(message_buffer, sizeof message_buffer, text_of(Text::ITERATION), depth, alpha,
                  beta);
    new_line();
    outtext(message_buffer); // the root moves follow on this line
    printed = 0;
}

// A key between two root moves stops the search; the key is taken away.
bool key_pressed(void*) {
    if (bioskey(1) == 0) return false;
    bioskey(0);
    message(text_of(Text::INTERRUPTED));
    return true;
}

void report_root_move(void*, int16_t index) {
    ++printed;
    print_move(index);
    if (printed >= MOVES_PER_LINE) {
        new_line();
        printed = 0;
    }
}

void report_fail_low(void*, int16_t value) {
    std::snprintf(message_buffer, sizeof message_buffer, "? [%d,%d]", -FULL_WINDOW, value);
    message(message_buffer);
}

void report_fail_high(void*, int16_t value) {
    std::snprintf(message_buffer, sizeof message_buffer, "! [%d,%d]", value, FULL_WINDOW);
    message(message_buffer);
}

void print_pv() {
    outtext(text_of(Text::VARIATION));
    for (int k = 0; k <= MAX_PLY && pv_table[0][k].from != 0; ++k) {
        char from[3];
        char to[3];
        std::snprintf(message_buffer, sizeof message_buffer, "%s-%s ",
                      square_name(pv_table[0][k].from, from), square_name(pv_table[0][k].to, to));
        outtext(message_buffer);
    }
    new_line();
}

void report_new_best(void*, const ThinkInfo& info) {
    new_line();
    outtext(text_of(Text::BEST_MOVE));
    print_move(info.index);
    std::snprintf(message_buffer, sizeof message_buffer, text_of(Text::VALUE), info.value);
    message(message_buffer);
    print_pv();
    printed = 0;
}

ThinkHooks screen_hooks() {
    ThinkHooks hooks;
    hooks.iteration_start = report_iteration_start;
    hooks.stop_requested = key_pressed;
    hooks.root_move = report_root_move;
    hooks.fail_low = report_fail_low;
    hooks.fail_high = report_fail_high;
    hooks.new_best = report_new_best;
    return hooks;
}

void report_move_played(int16_t value, int32_t seconds) {
    new_line();
    setcolor(YELLOW);
    outtext(text_of(Text::COMPUTER_PLAYED));
    print_move(0);
    std::snprintf(message_buffer, sizeof message_buffer, text_of(Text::MOVE_FIGURES), value,
                  node_count, seconds, node_count / seconds);
    message(message_buffer);
}

} // namespace

// A value near the bounds is a forced mate; the number of moves follows from the ply of the
// mate, which the search encodes in the value. The computer's move is on the board by now, so
// its own mate counts the moves after it: "MAT" when it was the mating one.
void announce_mate(int16_t value) {
    int16_t n;
    if (value >= MATE_HORIZON) {
        n = static_cast<int16_t>(moves_to_mate(value) - 1);
    } else if (value <= -MATE_HORIZON) {
        n = moves_to_mate(value);
    } else {
        return;
    }
    if (n == 0) {
        std::snprintf(message_buffer, sizeof message_buffer, "%s", text_of(Text::MATE));
    } else {
        std::snprintf(message_buffer, sizeof message_buffer, text_of(Text::MATE_THREATENS), n);
    }
    new_line();
    setcolor(YELLOW);
    outtext(message_buffer);
    new_line();
}

void computer_move() {
    commit_last_move();
    if (evaluate(-FULL_WINDOW, FULL_WINDOW, side) == KING_CAPTURE) {
        // The side to move could take the king: the position was set up illegally.
        setcolor(YELLOW);
        outtext(text_of(Text::KING_CAPTURABLE));
        new_line();
        return;
    }
    const int16_t root_in_check = in_check;
    const int32_t start = clock_seconds();

    const ThinkResult result = think(screen_hooks());
    if (result.stopped) return;

    int32_t end = clock_seconds();
    if (end == start) end = start + 1;

    if (result.value > ILLEGAL_ROOT_MOVE) {
        report_move_played(result.value, end - start);
        record_move(0, BY_COMPUTER);
        make_move(0);
        announce_mate(result.value);
    } else {
        setcolor(YELLOW);
        outtext(text_of(root_in_check == 1 ? Text::MATE_AT_LAST : Text::STALEMATE));
        new_line();
    }
    show_position();
}
