// The games of the run in the game record file (--pgn FILE): each game appended in PGN when it
// ends or is left, and written again in its place when it goes on after a take-back.
#pragma once
#include <string>

#include "commands/game_moves.h"
#include "commands/saved_game.h"

// Opens the file for appending, creating it when missing, so that a file that cannot be
// written is known before the game starts. False, with the reason, when it cannot be opened.
bool open_pgn_file(const std::string& path, std::string& why);

// Writes the game being played when the file does not hold it as it stands now. A game that
// was written when it ended and then went on after a take-back is written again in its place,
// as long as nothing else has been appended to the file since. A game without moves is not
// written. Without a file nothing happens; a failure is said on standard error and remembered.
void save_game();

// What the file holds of the run's games, for a saved game; and the same put back by a run that
// goes on with that game, before it writes anything.
void copy_record_file_mark(RecordFileMark& out);
void put_back_record_file_mark(const RecordFileMark& mark);

// Whether writing the file has failed during the run.
bool pgn_file_failed();
// The file's name as given; empty without one.
const std::string& pgn_file_path();

// The game in PGN as game `round` of the run: the seven tags, SetUp and FEN for a set-up start,
// the moves numbered, the result; a blank line after. Empty for a game without moves.
std::string game_pgn_text(const GameMoves& game, int round);
