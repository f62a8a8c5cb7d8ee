// The Universal Chess Interface's command lines: which command a line is, and what its words
// say. The words of each command are read by its own part: position_command.h, go.h (with
// the time plan in time_plan.h), options.h.
//
// Everything here runs on one thread and returns; the session (session.cpp) owns the threads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "uci/go.h"
#include "uci/line_problems.h"
#include "uci/options.h"
#include "uci/position_command.h"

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

struct UciCommand {
    UciCommandKind kind = UciCommandKind::Empty;
    GoLimits go;
    PositionCommand position;
    OptionCommand option;
    // Why a part of the line was not understood, answered with one info string; the command
    // itself still stands unless it is a position or setoption command, which is then refused
    // whole (kind Empty).
    LineProblems problems;
};

// Reads one line. Words before the first known command are skipped, as the protocol asks.
UciCommand parse_uci_command(std::string_view line);
