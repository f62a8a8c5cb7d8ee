// Reading the Universal Chess Interface's command lines: a list of words separated by any white
// space, the first known command word naming the command; the words after it are read by the
// part of the mode whose job the command is (position, go, setoption).
#include "uci/command.h"

#include <optional>

namespace {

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
    UciWords words(line);
    UciCommand c;
    while (!words.done() && !command_kind(words.peek())) words.take();
    if (words.done()) return c;
    c.kind = *command_kind(words.take());
    if (c.kind == UciCommandKind::Go) parse_go(words, c.go, c.problems);
    std::string problem;
    const bool understood =
        (c.kind != UciCommandKind::SetOption || parse_setoption(words, c.option, problem)) &&
        (c.kind != UciCommandKind::Position || parse_position(words, c.position, problem));
    if (!understood) {
        c.kind = UciCommandKind::Empty;
        c.problems.add(problem);
    }
    return c;
}
