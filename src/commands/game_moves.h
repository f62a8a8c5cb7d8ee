// The moves of the game being played, kept one by one for the game record file: the moves
// that stand (a take-back removes its move), the position the game began from when the editor
// set it up, who made each move, and whether the game has ended in mate or stalemate.
#pragma once
#include <cstdint>
#include <ctime>

#include "position/fen.h"
#include "position/san.h"

// Half-moves the record holds. The rules end no game by a move count, so a game may go on
// longer; the moves beyond are counted but not kept, and the record says so.
constexpr int16_t RECORD_PLIES = 4096;

constexpr int8_t BY_PLAYER = 1;   // a move typed by a person
constexpr int8_t BY_COMPUTER = 2; // a move of the computer

struct GameMoves {
    int32_t game;                 // which game of the run: every game begun counts, from 1
    std::time_t started;          // when it began
    bool set_up;                  // began from a position of the editor, given in start_fen
    char start_fen[FEN_SIZE];     // that position
    int16_t first_side;           // side to move at the start
    int16_t two_player;           // the two-player setting when the record last changed
    int64_t plies;                // moves that stand, also those beyond RECORD_PLIES
    SanMove moves[RECORD_PLIES];  // the first of them, each as written when it was played
    int8_t made_by[RECORD_PLIES]; // BY_PLAYER or BY_COMPUTER for each
};

// A new game from the starting position; and one from the position on the board, just set up.
void record_new_game();
void record_set_up_position();
// The move of record `index`, about to be played from the position on the board by `who`.
void record_move(int16_t index, int8_t who);
// The last move recorded was taken back (or refused).
void record_take_back();

// The game has ended: its last move leaves the other side no legal move.
bool game_over();
// The games begun in the run so far, and the record put back as a saved game kept them, so
// that the game goes on with the same number and moves.
int32_t games_begun_in_run();
void put_back_game_moves(const GameMoves& saved, int32_t games_begun);

// A copy of the record as it stands. The Ctrl-Break handler reads it from a thread of its own
// while the game may be playing a move; the copy is taken whole between two changes.
void copy_game_moves(GameMoves& out);
