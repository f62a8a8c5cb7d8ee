// The computer's move. The root search (think) deepens iteratively with an aspiration window
// around the previous value and a null window for every root move after the first, and keeps
// the best move at the front of the root moves so that the next iteration starts with it. The
// game's computer_move watches it through hooks that write the search reports into the message
// area and poll the keyboard; the tools use the same routine with hooks of their own.
#include "search/driver.h"

#include <cinttypes>
#include <cstdio>

#include "commands/notation.h"
#include "display/board_view.h"
#include "display/graphics.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/state.h"
#include "search/evaluate.h"
#include "search/search.h"
#include "shell/message_area.h"

namespace {

constexpr int16_t FULL_WINDOW = 32000;
constexpr int16_t ASPIRATION = 100;
constexpr int16_t ILLEGAL = -31999;     // a root move that leaves the own king capturable
constexpr int16_t MATE_HORIZON = 31990; // values beyond this announce a mate

// Plays root move `index`, searches the reply position and takes the move back.
int16_t search_root_move(int16_t index, int16_t alpha, int16_t beta, int16_t d) {
    make_move(index);
    const int16_t v = static_cast<int16_t>(-search(
        static_cast<int16_t>(-beta), static_cast<int16_t>(-alpha), static_cast<int16_t>(d - 1)));
    unmake_move(index);
    return v;
}

// Record `index` goes to the front of the root moves; the ones before it move up one place.
void move_to_front(int16_t index) {
    const Move best = move_list[index];
    for (int16_t r = index; r > 0; --r) move_list[r] = move_list[r - 1];
    move_list[0] = best;
}

ThinkResult stopped_result(ThinkResult result) {
    result.stopped = true;
    return result;
}

// --- the game's reports -------------------------------------------------------------------

int16_t printed = 0; // root moves printed on the current message line

void print_in_white(const char* text) {
    setcolor(WHITE);
    outtext(text);
    new_line();
}

void report_iteration_start(int16_t depth, int16_t alpha, int16_t beta) {
    new_line();
    setcolor(WHITE);
    std::snprintf(message_buffer, sizeof message_buffer,
                  "HLOUBKA=%d, Alfa-Beta vyhodnoceni=[%d,%d]   ", depth, alpha, beta);
    new_line();
    outtext(message_buffer); // the root moves follow on this line
    printed = 0;
}

// A key between two root moves stops the search; the key is taken away.
bool key_pressed() {
    if (bioskey(1) == 0) return false;
    bioskey(0);
    print_in_white("Vypocet prerusen!");
    return true;
}

void report_root_move(int16_t index) {
    ++printed;
    print_move(index);
    if (printed >= MOVES_PER_LINE) {
        new_line();
        printed = 0;
    }
}

void report_fail_low(int16_t value) {
    std::snprintf(message_buffer, sizeof message_buffer, "? [%d,%d]", -FULL_WINDOW, value);
    print_in_white(message_buffer);
}

void report_fail_high(int16_t value) {
    std::snprintf(message_buffer, sizeof message_buffer, "! [%d,%d]", value, FULL_WINDOW);
    print_in_white(message_buffer);
}

void report_new_best(const ThinkInfo& info) {
    new_line();
    outtext("Nejlepsi tah: ");
    print_move(info.index);
    std::snprintf(message_buffer, sizeof message_buffer, "Hodnota=%d", info.value);
    print_in_white(message_buffer);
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
    outtext("Pocitac zahral: ");
    print_move(0);
    std::snprintf(message_buffer, sizeof message_buffer,
                  " Hodnota=%d,Pozic=%" PRId32 ",Cas=%" PRId32 "sek,Pozic/sek=%" PRId32, value,
                  node_count, seconds, node_count / seconds);
    print_in_white(message_buffer);
}

} // namespace

ThinkResult think(const ThinkHooks& hooks) {
    search_stopped = false;
    node_count = 0;
    generate_moves(1);
    ThinkResult result{USED_SCORE, 0, false, false};
    const int16_t root_moves = first_move[1];
    // Without any move there is nothing to deepen: the caller sees mate or stalemate.
    if (root_moves == 0) return result;

    // Reports a confirmed best move; the caller moves it to the front afterwards.
    const auto confirm = [&](int16_t d, int16_t index, int16_t v) {
        update_pv(index);
        result.value = v;
        result.has_best = true;
        if (hooks.new_best) hooks.new_best({d, v, index, node_count});
    };

    int16_t alpha = -FULL_WINDOW;
    int16_t beta = FULL_WINDOW;
    for (int16_t d = 1; d <= search_depth; ++d) {
        if (d > 1) {
            beta = static_cast<int16_t>(alpha + ASPIRATION);
            alpha = static_cast<int16_t>(alpha - ASPIRATION);
        }
        iteration_depth = static_cast<int16_t>(d + 3);
        if (hooks.iteration_start) hooks.iteration_start(d, alpha, beta);

        for (int16_t i = 0; i < root_moves; ++i) {
            if (hooks.stop_requested && hooks.stop_requested()) return stopped_result(result);
            if (hooks.root_move) hooks.root_move(i);
            int16_t v = search_root_move(i, alpha, beta, d);
            if (search_stopped) return stopped_result(result);

            if (i == 0) {
                // The previous iteration's best, searched with the aspiration window: outside
                // it, once more with the window open on the failing side.
                if (v < alpha) {
                    alpha = -FULL_WINDOW;
                    beta = v;
                    if (hooks.fail_low) hooks.fail_low(v);
                    v = search_root_move(i, alpha, beta, d);
                } else if (v >= beta) {
                    alpha = v;
                    beta = FULL_WINDOW;
                    if (hooks.fail_high) hooks.fail_high(v);
                    v = search_root_move(i, alpha, beta, d);
                }
                if (search_stopped) return stopped_result(result);
                alpha = v;
                beta = static_cast<int16_t>(v + 1);
                confirm(d, i, v);
                continue;
            }
            if (v <= alpha) continue;

            // Better than the best on the null window: find out by how much.
            const int16_t old_alpha = alpha;
            alpha = v;
            beta = FULL_WINDOW;
            v = search_root_move(i, alpha, beta, d);
            if (search_stopped) return stopped_result(result);
            if (v > old_alpha) {
                alpha = v;
                beta = static_cast<int16_t>(v + 1);
                confirm(d, i, v);
                move_to_front(i);
            }
        }

        result.value = alpha;
        result.completed_depth = d;
        if (hooks.iteration_end) hooks.iteration_end({d, alpha, 0, node_count});
    }
    return result;
}

// A value near the bounds is a forced mate; the number of moves follows from the ply of the
// mate, which the search encodes in the value.
void announce_mate(int16_t value) {
    int16_t n;
    if (value >= MATE_HORIZON) {
        n = static_cast<int16_t>((31998 - value) / 2);
    } else if (value <= -MATE_HORIZON) {
        n = static_cast<int16_t>((value + 31999) / 2);
    } else {
        return;
    }
    if (n == 0) {
        std::snprintf(message_buffer, sizeof message_buffer, "MAT");
    } else {
        std::snprintf(message_buffer, sizeof message_buffer, "HROZI MAT NA %d TAH(U)", n);
    }
    new_line();
    setcolor(YELLOW);
    outtext(message_buffer);
    new_line();
}

void print_pv() {
    outtext("Podvarianta: ");
    for (int k = 0; k <= MAX_PLY && pv_table[0][k].from != 0; ++k) {
        char from[3];
        char to[3];
        std::snprintf(message_buffer, sizeof message_buffer, "%s-%s ",
                      square_name(pv_table[0][k].from, from), square_name(pv_table[0][k].to, to));
        outtext(message_buffer);
    }
    new_line();
}

void computer_move() {
    commit_last_move();
    if (evaluate(-FULL_WINDOW, FULL_WINDOW, side) == FULL_WINDOW) {
        // The side to move could take the king: the position was set up illegally.
        setcolor(YELLOW);
        outtext("Mat!");
        new_line();
        return;
    }
    const int16_t root_in_check = in_check;
    const int32_t start = clock_seconds();

    const ThinkResult result = think(screen_hooks());
    if (result.stopped) return;

    int32_t end = clock_seconds();
    if (end == start) end = start + 1;

    if (result.value > ILLEGAL) {
        report_move_played(result.value, end - start);
        make_move(0);
        announce_mate(result.value);
    } else {
        setcolor(YELLOW);
        outtext(root_in_check == 1 ? "GRATULUJI. MAT!" : "PAT!");
        new_line();
    }
    show_position();
}
