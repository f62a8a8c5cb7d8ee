// The Universal Chess Interface's words: reading a command line, setting up the position it
// names on the game state, the moves in coordinates, and the time a search may take.
//
// Everything here runs on one thread and returns; the session (uci.cpp) owns the threads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "position/state.h"

enum class UciCommandKind {
    Empty,     // a blank line, or only words that mean nothing here
    Uci,       // identify and list the options (there are none)
    IsReady,   // answered with readyok, also while searching
    NewGame,   // ucinewgame
    Position,  // position startpos|fen ... [moves ...]
    Go,        // start a search
    Stop,      // end the search, answer with the best move so far
    PonderHit, // accepted and ignored: the engine offers no pondering
    Quit,
    Ignored, // setoption, debug, register: known, with nothing to do
};

// The limits of a go command, as given; a missing number stays empty.
struct GoLimits {
    std::optional<int64_t> depth;
    std::optional<int64_t> movetime; // milliseconds
    std::optional<int64_t> wtime;    // White's remaining time, milliseconds
    std::optional<int64_t> btime;
    std::optional<int64_t> winc; // increment per move, milliseconds
    std::optional<int64_t> binc;
    std::optional<int64_t> movestogo;
    std::optional<int64_t> nodes;
    bool infinite = false;
    bool unreadable = false; // a limit's number could not be read: the search gets a safe bound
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

// Row 0 of pv_table in coordinates, separated by blanks. The table keeps only squares, so the
// first move's promotion is given; a later pawn move onto the last rank is shown as a queen's
// promotion, the one the search tries first.
std::string pv_text(int16_t first_promotion);

// The score as the protocol writes it: "cp 35", or "mate 3" / "mate -2" in moves.
std::string score_text(int16_t value);

// How long a search may run, from a go command and the side to move.
struct SearchPlan {
    int16_t depth = 10;    // the iteration to stop after, 1..10
    bool infinite = false; // after the last iteration, wait for stop before answering
    int64_t soft_ms = -1;  // no new iteration begins after this (-1: no limit)
    int64_t hard_ms = -1;  // the search is stopped at this time (-1: no limit)
    int64_t nodes = -1;    // no root move begins after this many nodes (-1: no limit)
};
SearchPlan plan_search(const GoLimits& limits, int16_t side_to_move);
