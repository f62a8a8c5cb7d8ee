// The command loop: prompt, read at most four keys, run one of the two-letter commands or try
// the text as the user's move, and let the computer answer.
#include "shell/command_loop.h"

#include <cstdio>
#include <cstring>

#include "commands/computer_move.h"
#include "commands/editor.h"
#include "commands/game_commands.h"
#include "commands/game_moves.h"
#include "commands/user_move.h"
#include "display/board_view.h"
#include "display/graphics.h"
#include "display/key_prompt.h"
#include "display/message_area.h"
#include "display/texts.h"
#include "position/notation.h"
#include "position/state.h"
#include "search/evaluate.h"
#include "search/root_search.h"
#include "search/score.h"
#include "shell/pgn_games.h"
#include "shell/resume_file.h"
#include "shell/startup.h"

namespace {

void two_player_command() {
    setcolor(WHITE);
    if (two_player == 0) {
        two_player = 1;
        outtext(text_of(Text::TWO_PLAYERS_ON));
    } else {
        two_player = 0;
        outtext(text_of(Text::TWO_PLAYERS_OFF));
    }
    new_line();
}

void assess_position() {
    commit_last_move();
    const int16_t value = evaluate(-FULL_WINDOW, FULL_WINDOW, side);
    std::snprintf(message_buffer, sizeof message_buffer, text_of(Text::ASSESSMENT), value);
    message(message_buffer);
}

void position_entry() {
    new_line();
    message(text_of(Text::POSITION_ENTRY));
    message(text_of(Text::ENTRY_EXAMPLE));
    save_game(); // the game so far is left; the next begins from the position set up
    edit_position();
    record_set_up_position();
    show_position();
}

void user_move(const char* text) {
    if (play_user_move(text) == 0) {
        message(text_of(Text::WRONG_MOVE));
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
        save_game();
        new_game();
        record_new_game();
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

void command_loop() {
    char buffer[6];
    for (;;) {
        prompt_and_read(text_of(Text::MOVE_PROMPT), buffer, true);
        run_command(buffer);
        if (game_over()) save_game(); // a finished game is in the file at once
        keep_game();
    }
}
