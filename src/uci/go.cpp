// The go command's words: the limits, searchmoves, infinite and ponder. A limit whose number
// cannot be read is marked, so that the time plan bounds the search all the same.
#include "uci/go.h"

#include <algorithm>

#include "position/notation.h"
#include "search/root_search.h"

namespace {

constexpr int64_t NUMBER_LIMIT = 1'000'000'000'000; // larger numbers are taken as this

// The limits a search cannot take beyond a range: a depth of 0 or below is no search, and none
// goes deeper than the search's tables hold; a move time below a millisecond is none. Such a
// number is taken at the nearest end, and the client told so.
struct LimitRange {
    std::string_view word;
    int64_t low;
    int64_t high;
    std::string_view unit;
};
constexpr LimitRange LIMIT_RANGES[] = {
    {"depth", 1, MAX_ANALYSIS_DEPTH, ""},
    {"movetime", 1, NUMBER_LIMIT, " ms"},
};

// The number n, given as `number` for the limit `word`, within that limit's range.
int64_t within_range(std::string_view word, std::string_view number, int64_t n,
                     LineProblems& problems) {
    const auto range = std::find_if(std::begin(LIMIT_RANGES), std::end(LIMIT_RANGES),
                                    [&](const LimitRange& r) { return r.word == word; });
    if (range == std::end(LIMIT_RANGES) || (n >= range->low && n <= range->high)) return n;
    const bool below = n < range->low;
    const int64_t taken = below ? range->low : range->high;
    problems.add([&] {
        const std::string end = std::to_string(taken) + std::string(range->unit);
        return "go: " + std::string(word) + " " + quoted_word(number) + " is " +
               (below ? "below " : "above ") + end + "; taken as " + end;
    });
    return taken;
}

bool is_square(std::string_view text) {
    return text.size() >= 2 && parse_coordinate_square(text.data()) != 0;
}

// What a word of searchmoves must look like to be taken as a move: two squares, perhaps a
// promotion letter. Whether it is a move of the position is judged when the search begins.
bool looks_like_move(std::string_view word) {
    return (word.size() == 4 || word.size() == 5) && is_square(word) && is_square(word.substr(2));
}

} // namespace

std::optional<int64_t> parse_number(std::string_view word) {
    size_t i = 0;
    const bool negative = !word.empty() && word[0] == '-';
    if (!word.empty() && (word[0] == '-' || word[0] == '+')) ++i;
    const auto digit = [&] { return i < word.size() && word[i] >= '0' && word[i] <= '9'; };
    bool any_digit = false;
    int64_t n = 0;
    for (; digit(); ++i) {
        any_digit = true;
        n = std::min(n * 10 + (word[i] - '0'), NUMBER_LIMIT);
    }
    if (i < word.size() && word[i] == '.') {
        ++i;
        for (; digit(); ++i) any_digit = true;
    }
    if (!any_digit || i != word.size()) return std::nullopt;
    return negative ? -n : n;
}

void parse_go(UciWords& words, GoLimits& g, LineProblems& problems) {
    const std::pair<std::string_view, std::optional<int64_t>*> NUMBERS[] = {
        {"depth", &g.depth}, {"movetime", &g.movetime},   {"wtime", &g.wtime},
        {"btime", &g.btime}, {"winc", &g.winc},           {"binc", &g.binc},
        {"mate", &g.mate},   {"movestogo", &g.movestogo}, {"nodes", &g.nodes},
    };
    const auto is_go_word = [&](std::string_view w) {
        return w == "infinite" || w == "ponder" || w == "searchmoves" ||
               std::any_of(std::begin(NUMBERS), std::end(NUMBERS),
                           [&](const auto& entry) { return entry.first == w; });
    };
    while (!words.done()) {
        const std::string_view word = words.take();
        if (word == "infinite") {
            g.infinite = true;
            continue;
        }
        if (word == "ponder") {
            g.ponder = true;
            continue;
        }
        if (word == "searchmoves") {
            while (!words.done() && looks_like_move(words.peek())) g.searchmoves.add(words.take());
            continue;
        }
        const auto named = std::find_if(std::begin(NUMBERS), std::end(NUMBERS),
                                        [&](const auto& entry) { return entry.first == word; });
        if (named == std::end(NUMBERS)) {
            problems.add([&] { return "go: unknown word " + quoted_word(word) + " ignored"; });
            continue;
        }
        const std::optional<int64_t> n = parse_number(words.peek());
        if (!n) {
            g.unreadable = true;
            problems.add([&] {
                return "go: " + quoted_word(word) +
                       " needs a number; left out, and the search kept within " +
                       std::to_string(UNREADABLE_BOUND_MS) + " ms";
            });
            // A word in the number's place is taken as the wrong number unless it is a limit
            // of its own.
            if (!words.done() && !is_go_word(words.peek())) words.take();
            continue;
        }
        *named->second = within_range(word, words.take(), *n, problems);
    }
}
