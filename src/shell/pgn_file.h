// The game record file (--pgn FILE): every game of the run appended in PGN, the notation other
// chess programs read, when it ends or is left.
#pragma once
#include <string>

#include "commands/game_record.h"

// The names a game record gives the sides: a person at the keyboard, or the computer
// (PROGRAM_TITLE).
constexpr const char* PLAYER_NAME = "Hrac";

// Opens the file for appending, creating it when missing, so that a file that cannot be
// written is known before the game starts. False, with the reason, when it cannot be opened.
bool open_pgn_file(const std::string& path, std::string& why);

// Writes the game of the record when the file does not hold it as it stands now. A game that
// was written when it ended and then went on after a take-back is written again in its place,
// as long as nothing else has been appended to the file since. A game without moves is not
// written. Without a file nothing happens; a failure is said on standard error and remembered.
void save_game();

// For the tests of a kill at any moment: each step of writing a game into a regular file is
// named to the watch before it is taken. None by default.
void set_pgn_step_watch(void (*watch)(const char* step));

// Whether writing the file has failed during the run.
bool pgn_file_failed();
// The file's name as given; empty without one.
const std::string& pgn_file_path();

// The game in PGN as game `round` of the run: the seven tags, SetUp and FEN for a set-up start,
// the moves numbered, the result; a blank line after. Empty for a game without moves.
std::string pgn_text(const GameRecord& game, int round);
