// The command loop: prompt, read at most four keys, run one of the two-letter commands or try
// the text as the user's move, and let the computer answer.
#include "shell/command_loop.h"

#include <cstdio>
#include <cstring>

#include "commands/editor.h"
#include "commands/game_commands.h"
#include "commands/notation.h"
#include "commands/user_move.h"
#include "display/board_view.h"
#include "display/graphics.h"
#include "position/state.h"
#include "search/driver.h"
#include "search/evaluate.h"
#include "shell/message_area.h"
#include "shell/startup.h"

namespace {

constexpr int MAX_KEYS = 4;

void echo(char c) {
    const char text[2] = {c, 0};
    outtext(text);
}

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// True when the four keys typed name a pawn of the side to move on its seventh rank and a
// square on its last rank: the one case where a fifth key (the promotion piece) is worth
// waiting for.
bool names_promotion(const char* keys) {
    char text[5];
    for (int i = 0; i < 4; ++i) text[i] = upper(keys[i]);
    text[4] = 0;
    const int16_t from = parse_square(text);
    const int16_t to = parse_square(text + 2);
    if (from == 0 || to == 0 || board[from] != PAWN * side) return false;
    if (side == WHITE_SIDE) return row_of(from) == 8 && row_of(to) == 9;
    return row_of(from) == 3 && row_of(to) == 2;
}

// The promotion piece: S (knight), L (bishop) or T (rook), either case, is echoed and kept;
// any other key, Enter included, is swallowed and the pawn becomes a queen.
void read_promotion_letter(char* buffer) {
    const int16_t key = getch();
    if (key == 0) {
        getch(); // the scan code of a key without a character belongs to the same key press
        return;
    }
    const char c = upper(static_cast<char>(key));
    if (c != 'S' && c != 'L' && c != 'T') return;
    echo(static_cast<char>(key));
    buffer[4] = static_cast<char>(key);
    buffer[5] = 0;
}

void two_player_command() {
    setcolor(WHITE);
    if (two_player == 0) {
        two_player = 1;
        outtext("HRAC - HRAC aktivovano");
    } else {
        two_player = 0;
        outtext("HRAC - HRAC deaktivovano");
    }
    new_line();
}

void assess_position() {
    commit_last_move();
    const int16_t value = evaluate(-32000, 32000, side);
    std::snprintf(message_buffer, sizeof message_buffer, "Oceneni pozice: %d", value);
    setcolor(WHITE);
    outtext(message_buffer);
    new_line();
}

void position_entry() {
    new_line();
    setcolor(WHITE);
    outtext("Zadani pozice:");
    new_line();
    setcolor(WHITE);
    outtext("Priklad: Ke1, Dh4, pF7, .e2 (smazat)");
    new_line();
    edit_position();
    show_position();
}

void user_move(const char* text) {
    if (play_user_move(text) == 0) {
        setcolor(WHITE);
        outtext("Chybny tah nebo prikaz");
        new_line();
        return;
    }
    if (two_player == 1) return;
    clear_message_area();
    message_y = MESSAGE_AREA_TOP; // the current position is left where it is
    computer_move();
}

// Runs one line typed at the move prompt.
void run_command(const char* text) {
    if (std::strcmp(text, "EN") == 0) quit_program();
    if (std::strcmp(text, "AN") == 0) {
        new_game();
        show_position();
    } else if (std::strcmp(text, "BE") == 0) {
        assess_position();
    } else if (std::strcmp(text, "PB") == 0) {
        position_entry();
    } else if (std::strcmp(text, "SP") == 0) {
        two_player = 0;
        computer_move();
    } else if (std::strcmp(text, "BD") == 0) {
        // not in the help lines; does nothing
    } else if (std::strcmp(text, "MZ") == 0) {
        two_player_command();
    } else if (std::strcmp(text, "ZL") == 0) {
        list_moves();
    } else if (std::strcmp(text, "ZU") == 0) {
        take_back();
        show_position();
    } else if (std::strcmp(text, "TI") == 0) {
        set_search_depth();
    } else {
        user_move(text);
    }
}

} // namespace

// Enter ends the entry, the fourth character ends it at once; code 0, Backspace, Escape and
// space are dropped without a trace, so a key sent as 0 and a scan code arrives as its scan code.
void read_keys(char* buffer, bool promotion_choice) {
    int count = 0;
    buffer[0] = 0;
    while (count < MAX_KEYS) {
        const int16_t key = getch();
        if (key == KEY_ENTER) return;
        if (key == 0 || key == KEY_BACKSPACE || key == KEY_ESCAPE || key == ' ') continue;
        echo(static_cast<char>(key));
        buffer[count++] = static_cast<char>(key);
        buffer[count] = 0;
    }
    if (promotion_choice && names_promotion(buffer)) read_promotion_letter(buffer);
}

char* prompt_and_read(const char* prompt, char* buffer, bool promotion_choice) {
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    moveto(1, message_y);
    setcolor(LIGHTGRAY);
    outtext(prompt);
    setcolor(WHITE);
    read_keys(buffer, promotion_choice);
    new_line();
    for (char* c = buffer; *c != 0; ++c) *c = upper(*c);
    return buffer;
}

void command_loop() {
    char buffer[6];
    for (;;) {
        prompt_and_read("Zadej tah:", buffer, true);
        run_command(buffer);
    }
}
