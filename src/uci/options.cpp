// The option table: each option's name, kind, range and default, and where its value goes.
// Names are matched without regard to case, as clients differ in how they write them; values
// are checked against the declared range and refused, not clamped, so that a client sees at
// once that its setting did not take.
#include "uci/options.h"

#include <algorithm>
#include <string_view>

#include "position/notation.h"
#include "uci/go.h"
#include "uci/line_problems.h"

namespace {

enum class OptionKind { Check, Spin };

struct OptionEntry {
    std::string_view name;
    OptionKind kind;
    int64_t min;
    int64_t max;
    int64_t fallback; // the default
};

// The largest MultiPV: more than the legal moves of any position.
constexpr int64_t MOST_LINES = 256;
constexpr int64_t MOST_OVERHEAD_MS = 10000;

constexpr OptionEntry OPTIONS[] = {
    {"Ponder", OptionKind::Check, 0, 1, 0},
    {"Move Overhead", OptionKind::Spin, 0, MOST_OVERHEAD_MS, DEFAULT_MOVE_OVERHEAD},
    {"Depth", OptionKind::Spin, 1, MAX_ANALYSIS_DEPTH, MAX_ANALYSIS_DEPTH},
    {"MultiPV", OptionKind::Spin, 1, MOST_LINES, 1},
    {"UCI_LimitStrength", OptionKind::Check, 0, 1, 0},
    {"UCI_Elo", OptionKind::Spin, WEAKEST_ELO, STRONGEST_ELO, STRONGEST_ELO},
    // Declared for the clients and testers that expect them, fixed: the engine has no hash
    // table and searches on one thread, by design.
    {"Hash", OptionKind::Spin, 1, 1, 1},
    {"Threads", OptionKind::Spin, 1, 1, 1},
};

bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lower_case(x) == lower_case(y);
           });
}

void store(UciOptions& options, std::string_view name, int64_t value) {
    if (name == "Ponder") options.ponder = value != 0;
    if (name == "Move Overhead") options.move_overhead = value;
    if (name == "Depth") options.depth = static_cast<int16_t>(value);
    if (name == "MultiPV") options.multipv = static_cast<int16_t>(value);
    if (name == "UCI_LimitStrength") options.limit_strength = value != 0;
    if (name == "UCI_Elo") options.elo = value;
}

// The value as the option takes it, or nothing.
std::optional<int64_t> read_value(const OptionEntry& option, const std::string& text) {
    if (option.kind == OptionKind::Check) {
        if (same_name(text, "true")) return 1;
        if (same_name(text, "false")) return 0;
        return std::nullopt;
    }
    const std::optional<int64_t> n = parse_number(text);
    if (!n || *n < option.min || *n > option.max || text.find('.') != std::string::npos)
        return std::nullopt;
    return n;
}

std::string expected(const OptionEntry& option) {
    if (option.kind == OptionKind::Check) return "true or false";
    return "a whole number from " + std::to_string(option.min) + " to " +
           std::to_string(option.max);
}

} // namespace

bool parse_setoption(UciWords& words, OptionCommand& option, std::string& problem) {
    if (words.take() != "name") {
        problem = "setoption: 'name' expected; nothing set";
        return false;
    }
    option.name = words.take_until("value");
    if (!words.done()) {
        words.take();
        option.value = words.take_until("");
    }
    if (!option.name.empty()) return true;
    problem = "setoption: no option named; nothing set";
    return false;
}

std::vector<std::string> option_declarations() {
    std::vector<std::string> lines;
    for (const OptionEntry& option : OPTIONS) {
        std::string line = "option name " + std::string(option.name);
        if (option.kind == OptionKind::Check) {
            line += std::string(" type check default ") + (option.fallback != 0 ? "true" : "false");
        } else {
            line += " type spin default " + std::to_string(option.fallback) + " min " +
                    std::to_string(option.min) + " max " + std::to_string(option.max);
        }
        lines.push_back(line);
    }
    return lines;
}

bool set_option(UciOptions& options, const OptionCommand& command, std::string& problem) {
    const OptionEntry* option = nullptr;
    for (const OptionEntry& entry : OPTIONS)
        if (same_name(entry.name, command.name)) option = &entry;
    if (option == nullptr) {
        problem = "no option named " + quoted_word(command.name);
        return false;
    }
    const std::string name(option->name);
    if (!command.value) {
        problem = "option '" + name + "' needs a value (" + expected(*option) + "); unchanged";
        return false;
    }
    const std::optional<int64_t> value = read_value(*option, *command.value);
    if (!value) {
        problem = "option '" + name + "': " + quoted_word(*command.value) + " is not " +
                  expected(*option) + "; unchanged";
        return false;
    }
    store(options, option->name, *value);
    return true;
}

int16_t depth_limit(const UciOptions& options) {
    if (!options.limit_strength) return options.depth;
    int16_t depth = STRENGTH_LEVELS[0].depth;
    for (const StrengthLevel& level : STRENGTH_LEVELS)
        if (level.elo <= options.elo) depth = level.depth;
    return std::min(depth, options.depth);
}
