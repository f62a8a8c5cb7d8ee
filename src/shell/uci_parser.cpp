// Reading the Universal Chess Interface's command lines: a list of words separated by any white
// space, the first known command word naming the command; the words after it are read by the
// part of the mode whose job the command is (position, go, setoption).
#include "shell/uci_parser.h"

#include <optional>

namespace {

std::vector<std::string_view> split_words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (i < line.size()) {
        while (i < line.size() && blank(line[i])) ++i;
        size_t end = i;
        while (end < line.size() && !blank(line[end])) ++end;
        if (end > i) words.push_back(line.substr(i, end - i));
        i = end;
    }
    return words;
}

std::optional<UciCommandKind> command_kind(std::string_view word) {
    struct Entry {
        std::string_view word;
        UciCommandKind kind;
    };
    static constexpr Entry COMMANDS[] = {
        {"uci", UciCommandKind::Uci},
        {"isready", UciCommandKind::IsReady},
        {"ucinewgame", UciCommandKind::NewGame},
        {"position", UciCommandKind::Position},
        {"go", UciCommandKind::Go},
        {"stop", UciCommandKind::Stop},
        {"ponderhit", UciCommandKind::PonderHit},
        {"quit", UciCommandKind::Quit},
        {"setoption", UciCommandKind::SetOption},
        {"debug", UciCommandKind::Ignored},
        {"register", UciCommandKind::Ignored},
    };
    for (const Entry& e : COMMANDS)
        if (e.word == word) return e.kind;
    return std::nullopt;
}

} // namespace

UciCommand parse_uci_command(std::string_view line) {
    const std::vector<std::string_view> words = split_words(line);
    UciCommand c;
    size_t i = 0;
    while (i < words.size() && !command_kind(words[i])) ++i;
    if (i == words.size()) return c;
    c.kind = *command_kind(words[i]);
    if (c.kind == UciCommandKind::Go) parse_go(words, i + 1, c.go, c.problems);
    std::string problem;
    const bool understood =
        (c.kind != UciCommandKind::SetOption || parse_setoption(words, i + 1, c.option, problem)) &&
        (c.kind != UciCommandKind::Position || parse_position(words, i + 1, c.position, problem));
    if (!understood) {
        c.kind = UciCommandKind::Empty;
        c.problems.push_back(problem);
    }
    return c;
}
