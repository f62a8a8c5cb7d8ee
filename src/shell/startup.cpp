// Start-up in its fixed order, and the one way out of the game.
#include "shell/startup.h"

#include <cstdlib>
#include <string>

#include "commands/game_moves.h"
#include "display/board_view.h"
#include "display/console.h"
#include "display/graphics.h"
#include "display/message_area.h"
#include "display/program_end.h"
#include "display/texts.h"
#include "platform/intro_program.h"
#include "platform/port.h"
#include "platform/system_io.h"
#include "platform/transcript.h"
#include "position/movegen.h"
#include "position/state.h"
#include "shell/command_loop.h"
#include "shell/pgn_games.h"
#include "shell/resume_file.h"

namespace {

constexpr const char* INTRO_PROGRAM = "intro.exe";
constexpr const char* INTRO_COMMAND = "intro.exe /W10 /FAD /KEY";

// The intro is run only when it can be found: a "not found" from the shell would only puzzle
// the user, and its result is ignored anyway.
bool intro_on_path() {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    std::string dirs = path;
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(PATH_LIST_SEPARATOR, start);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = end > start ? dirs.substr(start, end - start) : ".";
        candidate += '/';
        candidate += INTRO_PROGRAM;
        if (is_program_file(candidate.c_str())) return true;
        start = end + 1;
    }
    return false;
}

void run_intro() {
    if (intro_on_path()) run_intro_program(INTRO_COMMAND);
}

// The game's stop at a full move list: the message, a key, and the way out of the game.
void stop_at_overflow() {
    setcolor(YELLOW);
    outtext(text_of(Text::OVERFLOW_STOP));
    new_line();
    getch();
    quit_program();
}

void print_banner() {
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    moveto(1, message_y);
    setcolor(DARKGRAY);
    for (Text line : {Text::BANNER_1, port_credit_line(), Text::BANNER_3}) {
        outtext(text_of(line));
        new_line();
    }
}

} // namespace

void start_game() {
    text_printf("Loading...");
    run_intro();
    install_game_handlers();
    open_graphics();
    if (resuming()) {
        put_back_resumed_game();
        show_position();
    } else {
        new_game();
        record_new_game();
        show_position();
        message_y = MESSAGE_AREA_TOP;
        print_banner();
    }
    keep_game();
    command_loop();
}

void install_game_handlers() {
    ctrlbrk(quit_program);
    set_overflow_handler(stop_at_overflow);
}

// The game being played is written to the game record before the screen closes, whichever
// way out was taken; a record or a transcript that could not be written makes the ending status
// a failure.
void quit_program() {
    save_game();
    keep_game_at_end();
    closegraph();
    clrscr();
    text_printf("\n\n %s\n\n", text_of(Text::FAREWELL));
    end_program(pgn_file_failed() || transcript_file_failed() || resume_file_failed() ? 1 : 0);
}
