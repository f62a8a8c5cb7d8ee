// The Universal Chess Interface's words: reading a command line, setting up the position it
// names on the game state, and the moves in coordinates. The go command's words and the time
// plan are in uci_go.h.
//
// Everything here runs on one thread and returns; the session (uci.cpp) owns the threads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "position/state.h"
#include "shell/uci_go.h"

enum class UciCommandKind {
    Empty,     // a blank line, or only words that mean nothing here
    Uci,       // identify and list the options
    IsReady,   // readyok once the commands before it are done, at once during a search
    NewGame,   // ucinewgame
    Position,  // position startpos|fen ... [moves ...]
    Go,        // start a search
    Stop,      // end the search, answer with the best move so far
    PonderHit, // the pondering search goes on as a normal one
    Quit,
    SetOption, // set an option, in order with the commands around it
    Ignored,   // debug, register: known, with nothing to do
};

// A setoption command: the option's name and the value given, both as written (words joined
// by one blank).
struct OptionCommand {
    std::string name;
    std::optional<std::string> value;
};

// The position a position command names: the start or a FEN, then moves in coordinates.
struct PositionCommand {
    bool startpos = false;
    std::string fen;
    std::vector<std::string> moves;
};

struct UciCommand {
    UciCommandKind kind = UciCommandKind::Empty;
    GoLimits go;
    PositionCommand position;
    OptionCommand option;
    // Why a part of the line was not understood; the command itself still stands unless it
    // is a position command, which is then refused whole (kind Empty).
    std::vector<std::string> problems;
};

// Reads one line. Words before the first known command are skipped, as the protocol asks.
UciCommand parse_uci_command(std::string_view line);

// Sets up the position on the game state at ply 0. A FEN that is refused, one whose side not
// to move is in check, or one with more than 16 pieces of a side, leaves the previous position
// as it was; the moves are played one by one, and at a move that is malformed or not legal the
// position stays after the last good one.
// Returns false with the reason (one line of text) in `problem`.
bool apply_position(const PositionCommand& command, std::string& problem);

// Plays the move given in coordinates (e2e4, e1g1, e7e8q) at ply 0 and makes the result the
// root, when it is one of the generator's moves and does not leave the mover's king attacked.
// Otherwise returns false with the reason, the position unchanged.
bool play_coordinate_move(std::string_view text, std::string& problem);

// A move record in coordinates, promotions with their letter: "e2e4", "e7e8q".
std::string coordinate_text(const Move& move);

// The score as the protocol writes it: "cp 35", or "mate 3" / "mate -2" in moves.
std::string score_text(int16_t value);
