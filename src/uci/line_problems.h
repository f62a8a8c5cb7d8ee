// What the words of one command line did not make sense of, as the line's one answer: the first
// problem in words, and how many there were in all. A line of millions of words that mean
// nothing is thus answered with one info string, made once, not with one for each word.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

struct LineProblems {
    std::string first; // the first problem, in words
    size_t count = 0;  // every problem of the line

    // Counts a problem; its text (a string, or a function that makes it) is kept, and for a
    // function made, only for the first.
    template <typename Text>
    void add(Text text) {
        if (count++ != 0) return;
        if constexpr (std::is_invocable_v<Text>) {
            first = text();
        } else {
            first = text;
        }
    }
    bool empty() const { return count == 0; }

    // The answer: the first problem, and how many more the line had.
    std::string report() const {
        if (count <= 1) return first;
        const size_t more = count - 1;
        return first + " (and " + std::to_string(more) + " more problem" + (more == 1 ? "" : "s") +
               " on the line)";
    }
};

// The most of a word, or a list of words, that a problem quotes.
constexpr size_t QUOTED_LENGTH = 40;

// A word of the line as a problem quotes it: a long one cut short, so that the answer stays
// short whatever the line.
inline std::string quoted_word(std::string_view word) {
    if (word.size() <= QUOTED_LENGTH) return "'" + std::string(word) + "'";
    return "'" + std::string(word.substr(0, QUOTED_LENGTH)) + "...'";
}
