// The Windows form of the intro program: run through the command interpreter with its standard
// input from NUL, so that it takes none of the game's keys, and waited for. It is not ended with
// the game here: the game waits for it before anything can end the game.
#include "platform/intro_program.h"

#include <cstdlib>
#include <string>

void run_intro_program(const char* command) {
    const std::string without_keys = std::string(command) + " <NUL";
    [[maybe_unused]] const int ignored = std::system(without_keys.c_str());
}

void end_intro_program() {}
