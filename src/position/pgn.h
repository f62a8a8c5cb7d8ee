// A game in PGN, the notation other chess programs and databases read: the tag lines, a blank
// line, the moves numbered and laid out in lines of at most 79 characters, the result, a blank
// line. Only the text: the tags' values, the moves and the result are the caller's.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "position/san.h"

struct PgnTag {
    const char* name;
    std::string value;
};

struct PgnGame {
    std::vector<PgnTag> tags;       // in the order they are written
    std::span<const SanMove> moves; // from the start of the game
    bool black_first;               // the first move is Black's, numbered "1..."
    std::string comment;            // after the moves, in braces; none when empty
    std::string result;             // "1-0", "0-1", "1/2-1/2" or "*"
};

std::string pgn_text(const PgnGame& game);
