// The game kept in a file (--resume FILE): written after every command, so that a later start
// with the same file goes on with the game where it was left.
#pragma once
#include <string>

enum class ResumeStart {
    NEW_GAME, // no file yet: a new game, kept from its start
    RESUMED,  // the file holds a game, which goes on
    REFUSED,  // the file is no saved game this program can go on with; `why` says so
    UNWRITABLE,
};

// Reads the file before the game starts. The file is only read here: one that is refused is
// left as it is.
ResumeStart open_resume_file(const std::string& path, std::string& why);
// Why the file was refused at the start; empty when it was not.
const std::string& resume_refused_why();
// Whether a saved game was read, which start-up then puts back in place of a new game.
bool resuming();
void put_back_resumed_game();

// Keeps the game as it stands between two commands; nothing without a file. A write that fails
// is said on standard error, and the game goes on.
void keep_game();
// At the end of the program, from whichever thread ends it: the game as last kept between two
// commands is in the file (written again if its last write failed).
void keep_game_at_end();
// How many times the game has been written to the file, for whoever copies the file on.
int games_kept();
// Whether keeping the game has failed during the run.
bool resume_file_failed();
