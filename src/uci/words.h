// The words of a Universal Chess Interface command line, separated by any white space, read
// one at a time: a line of millions of words is walked, never copied into a list.
#pragma once

#include <string>
#include <string_view>

class UciWords {
public:
    explicit UciWords(std::string_view line) : line_(line) { find_next(); }

    bool done() const { return next_.empty(); }
    // The next word, not taken; empty when done.
    std::string_view peek() const { return next_; }
    std::string_view take() {
        const std::string_view word = next_;
        find_next();
        return word;
    }
    // The words up to the first one that is `end`, or to the end of the line, joined by blanks
    // (a word is never empty, so an empty `end` takes the rest of the line).
    std::string take_until(std::string_view end) {
        std::string text;
        while (!done() && peek() != end) {
            if (!text.empty()) text += ' ';
            text += take();
        }
        return text;
    }

private:
    static bool blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    void find_next() {
        while (at_ < line_.size() && blank(line_[at_])) ++at_;
        size_t end = at_;
        while (end < line_.size() && !blank(line_[end])) ++end;
        next_ = line_.substr(at_, end - at_);
        at_ = end;
    }

    std::string_view line_;
    size_t at_ = 0;
    std::string_view next_;
};
