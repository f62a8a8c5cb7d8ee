// The root moves a go command's searchmoves names, kept in a room of fixed size whatever the
// line's length: each move once, in the order first named, as a number of its squares and
// promotion; the words that can be no move of any position are only counted, the first of them
// quoted. Whether a named move is legal is judged when the search begins.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class NamedMoves {
public:
    void add(std::string_view word);
    bool empty() const { return words_ == 0; }

    // The legal moves (written in coordinates, as "e2e4", "e7e8q") that were named, as indices
    // into `legal`, in the order named. `not_legal` gets the names that are none of them,
    // quoted and listed in at most QUOTED_LENGTH characters, and `not_legal_count` how many
    // there were.
    std::vector<size_t> pick(const std::vector<std::string>& legal, std::string& not_legal,
                             size_t& not_legal_count) const;

private:
    // From square, to square (0 to 63 each) and promotion (none, q, r, b, n).
    static constexpr size_t MOVE_NUMBERS = 64 * 64 * 5;

    std::vector<uint16_t> named_; // the moves in the order first named, each once
    std::bitset<MOVE_NUMBERS> seen_;
    std::vector<std::string> no_moves_; // the first words that can be no move, as many as shown
    size_t no_move_count_ = 0;
    size_t no_move_text_ = 0; // the characters of those kept
    size_t words_ = 0;
};
