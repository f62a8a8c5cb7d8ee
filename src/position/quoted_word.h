// A word of outside input (a FEN field, a word of a UCI line) as an error or a problem quotes
// it: a long one cut short, so that the message stays short whatever the input.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The most of a word, or a list of words, that a message quotes.
constexpr size_t QUOTED_LENGTH = 40;

inline std::string quoted_word(std::string_view word) {
    if (word.size() <= QUOTED_LENGTH) return "'" + std::string(word) + "'";
    return "'" + std::string(word.substr(0, QUOTED_LENGTH)) + "...'";
}
