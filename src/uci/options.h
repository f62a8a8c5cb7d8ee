// The options the engine offers a client: declared in the answer to uci, set by setoption in
// the order the commands come.
#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "uci/time_plan.h"
#include "uci/words.h"

// A setoption command: the option's name and the value given, both as written (words joined
// by one blank).
struct OptionCommand {
    std::string name;
    std::optional<std::string> value;
};

// Reads the words after "setoption": name <id> [value <x>], the name and the value of any
// number of words. False, with the reason in `problem`, when no name is given.
bool parse_setoption(UciWords& words, OptionCommand& option, std::string& problem);

// A playing strength offered under UCI_LimitStrength: the deepest iteration, and the rating
// measured for it at 10 s + 1 s a game against Fairy-Max, taken as 1940, the strongest level
// last (README, "Playing strength"). Full strength was measured with the game's largest depth
// as its bound, and keeps it.
struct StrengthLevel {
    int16_t depth;
    int16_t elo;
};
constexpr StrengthLevel STRENGTH_LEVELS[] = {
    {2, 1304},                // 100 games, 2.5%
    {3, 1388},                // 100 games, 4.0%
    {4, 1446},                // 100 games, 5.5%
    {5, 1577},                // 100 games, 11.0%
    {6, 1688},                // 100 games, 19.0%
    {7, 1825},                // 100 games, 34.0%
    {MAX_SEARCH_DEPTH, 1895}, // 100 games, 43.5%: full strength
};
constexpr int16_t WEAKEST_ELO = STRENGTH_LEVELS[0].elo;
constexpr int16_t STRONGEST_ELO = STRENGTH_LEVELS[std::size(STRENGTH_LEVELS) - 1].elo;

struct UciOptions {
    bool ponder = false;                           // the client may send go ponder
    int64_t move_overhead = DEFAULT_MOVE_OVERHEAD; // milliseconds of the clock kept in reserve
    int16_t depth = MAX_ANALYSIS_DEPTH;            // no search goes deeper
    int16_t multipv = 1;                           // lines reported, the best first
    bool limit_strength = false;                   // play at the level UCI_Elo names
    int64_t elo = STRONGEST_ELO;                   // the rating asked for
};

// The deepest iteration the options allow: Depth, and under UCI_LimitStrength the depth of the
// strongest level whose rating is not above UCI_Elo.
int16_t depth_limit(const UciOptions& options);

// The option lines of the answer to uci, in the protocol's form.
std::vector<std::string> option_declarations();

// Sets the option the command names to its value. An unknown name or a value the option does
// not take leaves every option as it was and returns false with the reason in `problem`.
bool set_option(UciOptions& options, const OptionCommand& command, std::string& problem);
