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

constexpr int16_t MAX_SEARCH_DEPTH = 10; // the game's largest depth setting

// A game of more plies than this cannot be played under the fifty-move rule; the limit keeps
// the square counters of touch_count far from their 16-bit range.
constexpr size_t MAX_POSITION_MOVES = 12000;

// Time planning, in milliseconds.
constexpr int64_t CLOCK_LAG = 50;           // kept back for the way between the clock and us
constexpr int64_t DEFAULT_MOVES_TO_GO = 30; // moves still to play when the clock does not say
constexpr int64_t MOVETIME_LAG = 10;        // answered this much before a fixed move time ends
constexpr int64_t NUMBER_LIMIT = 1'000'000'000'000; // larger numbers are taken as this
// The longest a search may take when a number of its go command could not be read: whatever
// the client meant, it was not a search without end.
constexpr int64_t UNREADABLE_BOUND_MS = 1000;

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
        {"setoption", UciCommandKind::Ignored},
        {"debug", UciCommandKind::Ignored},
        {"register", UciCommandKind::Ignored},
    };
    for (const Entry& e : COMMANDS)
        if (e.word == word) return e.kind;
    return std::nullopt;
}

// A number as clients write it: a sign or none, digits, perhaps a fraction, which is cut off
// (times in milliseconds such as 9646.4), of any length, clamped to NUMBER_LIMIT. Nothing when
// the word is not such a number.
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

void parse_go(const std::vector<std::string_view>& words, size_t i, UciCommand& c) {
    GoLimits& g = c.go;
    const std::pair<std::string_view, std::optional<int64_t>*> NUMBERS[] = {
        {"depth", &g.depth},         {"movetime", &g.movetime}, {"wtime", &g.wtime},
        {"btime", &g.btime},         {"winc", &g.winc},         {"binc", &g.binc},
        {"movestogo", &g.movestogo}, {"nodes", &g.nodes},
    };
    const auto is_go_word = [&](std::string_view w) {
        return w == "infinite" || w == "ponder" || w == "searchmoves" || w == "mate" ||
               std::any_of(std::begin(NUMBERS), std::end(NUMBERS),
                           [&](const auto& entry) { return entry.first == w; });
    };
    while (i < words.size()) {
        const std::string_view word = words[i++];
        if (word == "infinite") {
            g.infinite = true;
            continue;
        }
        if (word == "ponder") continue; // no pondering is offered; searched as a normal go
        if (word == "searchmoves") {
            c.problems.push_back("searchmoves is not supported: all moves are searched");
            while (i < words.size() && words[i].size() >= 4 && words[i][0] >= 'a' &&
                   words[i][0] <= 'h' && words[i][1] >= '1' && words[i][1] <= '8')
                ++i;
            continue;
        }
        if (word == "mate") {
            c.problems.push_back("go mate is not supported: searched as without it");
            if (i < words.size() && parse_number(words[i])) ++i;
            continue;
        }
        const auto named = std::find_if(std::begin(NUMBERS), std::end(NUMBERS),
                                        [&](const auto& entry) { return entry.first == word; });
        if (named == std::end(NUMBERS)) {
            c.problems.push_back("go: unknown word '" + std::string(word) + "' ignored");
            continue;
        }
        const std::optional<int64_t> n = i < words.size() ? parse_number(words[i]) : std::nullopt;
        if (!n) {
            g.unreadable = true;
            c.problems.push_back("go: '" + std::string(word) +
                                 "' needs a number; left out, and the search kept within " +
                                 std::to_string(UNREADABLE_BOUND_MS) + " ms");
            // A word in the number's place is taken as the wrong number unless it is a limit
            // of its own.
            if (i < words.size() && !is_go_word(words[i])) ++i;
            continue;
        }
        *named->second = n;
        ++i;
    }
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

// The plan from the limits as given.
SearchPlan plan_from_limits(const GoLimits& limits, int16_t side_to_move) {
    SearchPlan plan;
    if (limits.depth)
        plan.depth = static_cast<int16_t>(std::clamp<int64_t>(*limits.depth, 1, MAX_SEARCH_DEPTH));
    if (limits.infinite) {
        plan.infinite = true;
        return plan;
    }
    if (limits.nodes) plan.nodes = std::max<int64_t>(*limits.nodes, 0);
    if (limits.movetime) {
        const int64_t t = std::max<int64_t>(*limits.movetime, 0);
        plan.hard_ms = std::max<int64_t>({t - MOVETIME_LAG, t / 2, 1});
        return plan;
    }
    const std::optional<int64_t>& clock = side_to_move == WHITE_SIDE ? limits.wtime : limits.btime;
    if (!clock) return plan;
    const std::optional<int64_t>& increment =
        side_to_move == WHITE_SIDE ? limits.winc : limits.binc;
    const int64_t remaining = std::max<int64_t>(*clock, 0);
    const int64_t inc = std::max<int64_t>(increment.value_or(0), 0);
    const int64_t moves_to_go =
        limits.movestogo && *limits.movestogo > 0 ? *limits.movestogo : DEFAULT_MOVES_TO_GO;

    // A share of what is left plus most of the increment, never more than half the clock.
    const int64_t safe = remaining - std::min(CLOCK_LAG, remaining / 10);
    const int64_t share = std::min(safe / moves_to_go + inc * 3 / 4, safe / 2);
    // An iteration begun after 40% of the share seldom ends within it; one begun before may run
    // on to three shares, but the search never takes more than half the clock.
    plan.soft_ms = share * 2 / 5;
    plan.hard_ms = std::max<int64_t>(std::min(share * 3, safe / 2), 1);
    return plan;
}

} // namespace

UciCommand parse_uci_command(std::string_view line) {
    const std::vector<std::string_view> words = split_words(line);
    UciCommand c;
    size_t i = 0;
    while (i < words.size() && !command_kind(words[i])) ++i;
    if (i == words.size()) return c;
    c.kind = *command_kind(words[i]);
    if (c.kind == UciCommandKind::Go) parse_go(words, i + 1, c);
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

std::string pv_text(int16_t first_promotion) {
    int16_t squares[120];
    std::memcpy(squares, board, sizeof squares);
    std::string text;
    for (int k = 0; k <= MAX_PLY && pv_table[0][k].from != 0; ++k) {
        const SquarePair step = pv_table[0][k];
        const int16_t piece = squares[step.from];
        int16_t promotion = 0;
        if (k == 0) {
            promotion = first_promotion;
        } else if ((piece == PAWN || piece == -PAWN) &&
                   (row_of(step.to) == 9 || row_of(step.to) == 2)) {
            promotion = QUEEN;
        }
        if (!text.empty()) text += ' ';
        char move[6];
        text += coordinate_move(step.from, step.to, promotion, move);
        squares[step.to] =
            promotion != 0 ? static_cast<int16_t>(piece > 0 ? promotion : -promotion) : piece;
        squares[step.from] = 0;
    }
    return text;
}

std::string score_text(int16_t value) {
    if (value >= MATE_BOUND) return "mate " + std::to_string((MATED - value + 1) / 2);
    if (value <= -MATE_BOUND) return "mate -" + std::to_string((value + MATED) / 2);
    return "cp " + std::to_string(value);
}

SearchPlan plan_search(const GoLimits& limits, int16_t side_to_move) {
    SearchPlan plan = plan_from_limits(limits, side_to_move);
    if (limits.unreadable && !plan.infinite) {
        plan.hard_ms =
            plan.hard_ms >= 0 ? std::min(plan.hard_ms, UNREADABLE_BOUND_MS) : UNREADABLE_BOUND_MS;
        plan.soft_ms = std::min(plan.soft_ms, plan.hard_ms);
    }
    return plan;
}
