// The in-process game runner of the tests.
#include "support/game_harness.h"

#include <cstring>

#include "commands/game_moves.h"
#include "display/board_view.h"
#include "display/graphics.h"
#include "display/message_area.h"
#include "display/texts.h"
#include "position/state.h"
#include "shell/command_loop.h"
#include "shell/startup.h"

void reset_game() {
    set_platform(nullptr);
    graphdefaults();
    cleardevice();
    message_y = MESSAGE_AREA_TOP;
    std::memset(message_buffer, 0, sizeof message_buffer);
    forget_searches(); // what a fresh process starts with
    new_game();
    two_player = 0;
    language = Language::CZECH;
    record_new_game();
    install_game_handlers();
}

GameRun run_game(ScriptPlatform& platform, const std::function<void()>& body) {
    reset_game();
    set_platform(&platform);
    GameRun run;
    try {
        body();
    } catch (const ProgramExit& exit) {
        run.status = exit.status;
    } catch (...) {
        set_platform(nullptr);
        throw;
    }
    set_platform(nullptr);
    run.transcript = platform.transcript;
    run.text_screen = platform.text_screen;
    return run;
}

GameRun run_game(const std::string& keys, const std::function<void()>& body,
                 const std::function<void(ScriptPlatform&)>& prepare) {
    ScriptPlatform platform(keys);
    if (prepare) prepare(platform);
    return run_game(platform, body);
}

GameRun run_start_game(const std::string& keys) {
    return run_game(keys, [] { start_game(); });
}

void command_loop_on_open_screen() {
    open_graphics();
    show_position();
    message_y = MESSAGE_AREA_TOP;
    command_loop();
}

GameRun run_command_loop(const std::string& keys) {
    return run_game(keys, command_loop_on_open_screen);
}

std::vector<std::string> lines_of(const std::string& transcript) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < transcript.size()) {
        size_t end = transcript.find('\n', start);
        if (end == std::string::npos) end = transcript.size();
        lines.push_back(transcript.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}
