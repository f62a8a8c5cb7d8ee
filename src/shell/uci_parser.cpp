// Reading the Universal Chess Interface's command lines and setting up the positions they name.
// A command line is a list of words separated by any white space; a position is refused with a
// reason rather than half set up, and a move is accepted only when the game's own generator
// produces it and it leaves the mover's king safe, so the engine never searches a position the
// game could not reach.
#include "shell/uci_parser.h"

#include <algorithm>
#include <cstring>

#include "position/attack.h"
#include "position/fen.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "position/rules.h"
#include "position/state.h"
#include "search/score.h"

namespace {

// A game of more plies than this cannot be played under the fifty-move rule; the limit keeps
// the square counters of touch_count far from their 16-bit range.
constexpr size_t MAX_POSITION_MOVES = 12000;

// Promotion letters by kind: rook 2, bishop 3, knight 4, queen 5.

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

// position startpos [moves ...] | position fen <fields> [moves ...]; refused whole when the
// words do not make that shape.
void parse_position(const std::vector<std::string_view>& words, size_t i, UciCommand& c) {
    const auto refuse = [&](const std::string& why) {
        c.kind = UciCommandKind::Empty;
        c.problems.push_back("position refused: " + why + "; the position is unchanged");
    };
    if (i >= words.size()) return refuse("startpos or fen expected");
    PositionCommand& p = c.position;
    if (words[i] == "startpos") {
        p.startpos = true;
        ++i;
    } else if (words[i] == "fen") {
        ++i;
        while (i < words.size() && words[i] != "moves") {
            if (!p.fen.empty()) p.fen += ' ';
            p.fen += words[i++];
        }
        if (p.fen.empty()) return refuse("fen without a position");
    } else {
        return refuse("startpos or fen expected, not '" + std::string(words[i]) + "'");
    }
    if (i < words.size() && words[i] != "moves")
        return refuse("'moves' expected, not '" + std::string(words[i]) + "'");
    if (i < words.size()) ++i;
    if (words.size() - i > MAX_POSITION_MOVES)
        return refuse("more than " + std::to_string(MAX_POSITION_MOVES) + " moves");
    for (; i < words.size(); ++i) p.moves.emplace_back(words[i]);
}

// setoption name <id> [value <x>]: the name and the value may be of several words. A line
// without a name is answered with the reason, as a bad option would be.
void parse_setoption(const std::vector<std::string_view>& words, size_t i, UciCommand& c) {
    const auto joined = [&](size_t from, size_t to) {
        std::string text;
        for (size_t k = from; k < to; ++k) text += (k > from ? " " : "") + std::string(words[k]);
        return text;
    };
    if (i >= words.size() || words[i] != "name") {
        c.kind = UciCommandKind::Empty;
        c.problems.push_back("setoption: 'name' expected; nothing set");
        return;
    }
    const size_t name_start = i + 1;
    size_t value_at = name_start;
    while (value_at < words.size() && words[value_at] != "value") ++value_at;
    c.option.name = joined(name_start, value_at);
    if (value_at < words.size()) c.option.value = joined(value_at + 1, words.size());
    if (c.option.name.empty()) {
        c.kind = UciCommandKind::Empty;
        c.problems.push_back("setoption: no option named; nothing set");
    }
}

// The position as it was before a FEN that is refused after loading, to put it back exactly.
GameState before_fen;

int most_pieces_of_a_side() {
    int white = 0, black = 0;
    for (int sq = FIRST_SQUARE; sq <= LAST_SQUARE; ++sq) {
        if (board[sq] == OFF_BOARD || board[sq] == 0) continue;
        ++(board[sq] > 0 ? white : black);
    }
    return std::max(white, black);
}

int16_t promotion_kind(char letter) {
    for (int16_t kind = ROOK; kind <= QUEEN; ++kind)
        if (PROMOTION_LETTERS[kind] == lower_case(letter)) return kind;
    return 0;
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
    if (c.kind == UciCommandKind::SetOption) parse_setoption(words, i + 1, c);
    if (c.kind == UciCommandKind::Position) parse_position(words, i + 1, c);
    return c;
}

bool apply_position(const PositionCommand& command, std::string& problem) {
    if (command.startpos) {
        new_game();
    } else {
        before_fen = state;
        std::string error;
        if (!load_fen(command.fen, error)) {
            problem = "bad FEN (" + error + "); the position is unchanged";
            return false;
        }
        // The side that has just moved cannot have left its king attacked.
        if (king_capturable()) {
            state = before_fen;
            problem = "bad FEN (the side not to move is in check); the position is unchanged";
            return false;
        }
        // The search's guard of the move list (guard_move_list) holds up to 16 pieces a side,
        // which is all a game can have.
        if (most_pieces_of_a_side() > 16) {
            state = before_fen;
            problem = "bad FEN (more than 16 pieces of one side); the position is unchanged";
            return false;
        }
    }
    for (size_t k = 0; k < command.moves.size(); ++k) {
        std::string why;
        if (play_coordinate_move(command.moves[k], why)) continue;
        problem = "move " + std::to_string(k + 1) + " '" + command.moves[k] + "' " + why +
                  "; the position stays " +
                  (k == 0 ? std::string("before the moves")
                          : "after move " + std::to_string(k) + " '" + command.moves[k - 1] + "'");
        return false;
    }
    return true;
}

bool play_coordinate_move(std::string_view text, std::string& problem) {
    if (text.size() != 4 && text.size() != 5) {
        problem = "is not a move in coordinates";
        return false;
    }
    const int16_t from = parse_coordinate_square(text.data());
    const int16_t to = parse_coordinate_square(text.data() + 2);
    const int16_t promotion = text.size() == 5 ? promotion_kind(text[4]) : 0;
    if (from == 0 || to == 0 || (text.size() == 5 && promotion == 0)) {
        problem = "is not a move in coordinates";
        return false;
    }
    generate_moves(1);
    const int16_t found = find_listed_move(from, to, promotion);
    if (found < 0) {
        const bool promotes = find_listed_move(from, to, QUEEN) >= 0;
        problem = promotes                             ? "needs the promotion piece (q, r, b or n)"
                  : find_listed_move(from, to, 0) >= 0 ? "is not a promotion"
                                                       : "is not possible in this position";
        return false;
    }
    make_move(found);
    if (king_capturable()) {
        unmake_move(found);
        problem = "leaves the king in check";
        return false;
    }
    commit_last_move();
    return true;
}

std::string coordinate_text(const Move& move) {
    char text[6];
    return coordinate_move(move.from, move.to, move.promotion, text);
}

std::string score_text(int16_t value) {
    if (value >= MATE_BOUND) return "mate " + std::to_string((MATED - value + 1) / 2);
    if (value <= -MATE_BOUND) return "mate -" + std::to_string((value + MATED) / 2);
    return "cp " + std::to_string(value);
}
