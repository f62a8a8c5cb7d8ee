// The words of a Universal Chess Interface command line, separated by any white space, read
// one at a time: a line of millions of words is walked, never copied into a list.
#pragma once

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
