// What the words of one command line did not make sense of, as the line's one answer: the first
// problem in words, and how many there were in all. A line of millions of words that mean
// nothing is thus answered with one info string, made once, not with one for each word.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "position/quoted_word.h" // how a problem quotes a word of the line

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
