// The options the engine offers a client: declared in the answer to uci, set by setoption in
// the order the commands come.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/uci_go.h"
#include "shell/uci_words.h"

// A setoption command: the option's name and the value given, both as written (words joined
// by one blank).
struct OptionCommand {
    std::string name;
    std::optional<std::string> value;
};

// Reads the words after "setoption": name <id> [value <x>], the name and the value of any
// number of words. False, with the reason in `problem`, when no name is given.
bool parse_setoption(UciWords& words, OptionCommand& option, std::string& problem);

struct UciOptions {
    bool ponder = false;                           // the client may send go ponder
    int64_t move_overhead = DEFAULT_MOVE_OVERHEAD; // milliseconds of the clock kept in reserve
    int16_t depth = MAX_SEARCH_DEPTH;              // no search goes deeper
    int16_t multipv = 1;                           // lines reported, the best first
};

// The option lines of the answer to uci, in the protocol's form.
std::vector<std::string> option_declarations();

// Sets the option the command names to its value. An unknown name or a value the option does
// not take leaves every option as it was and returns false with the reason in `problem`.
bool set_option(UciOptions& options, const OptionCommand& command, std::string& problem);
