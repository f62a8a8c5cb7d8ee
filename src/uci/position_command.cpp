// The position command: its words, and setting up the position they name. A position is
// refused with a reason rather than half set up, and a move is accepted only when the game's
// own generator produces it and it leaves the mover's king safe, so the engine never searches a
// position the game could not reach.
#include "uci/position_command.h"

#include <algorithm>

#include "position/attack.h"
#include "position/fen.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "position/rules.h"
#include "position/state.h"
#include "uci/line_problems.h"

namespace {

// A game of more plies than this cannot be played under the fifty-move rule; the limit keeps
// the square counters of touch_count far from their 16-bit range.
constexpr size_t MAX_POSITION_MOVES = 12000;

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

bool parse_position(UciWords& words, PositionCommand& p, std::string& problem) {
    const auto refuse = [&](const std::string& why) {
        problem = "position refused: " + why + "; the position is unchanged";
        return false;
    };
    if (words.done()) return refuse("startpos or fen expected");
    if (words.peek() == "startpos") {
        p.startpos = true;
        words.take();
    } else if (words.peek() == "fen") {
        words.take();
        p.fen = words.take_until("moves");
        if (p.fen.empty()) return refuse("fen without a position");
    } else {
        return refuse("startpos or fen expected, not " + quoted_word(words.peek()));
    }
    if (!words.done() && words.peek() != "moves")
        return refuse("'moves' expected, not " + quoted_word(words.peek()));
    if (!words.done()) words.take();
    while (!words.done()) {
        if (p.moves.size() == MAX_POSITION_MOVES)
            return refuse("more than " + std::to_string(MAX_POSITION_MOVES) + " moves");
        p.moves.emplace_back(words.take());
    }
    return true;
}

bool apply_position(const PositionCommand& command, std::string& problem) {
    if (command.startpos) {
        new_game();
    } else {
        before_fen = state;
        // A FEN the reader refuses leaves the state as it was; putting it back is then a no-op.
        const auto refuse = [&](const std::string& why) {
            state = before_fen;
            problem = "bad FEN (" + why + "); the position is unchanged";
            return false;
        };
        std::string error;
        if (!load_fen(command.fen, error)) return refuse(error);
        // The side that has just moved cannot have left its king attacked.
        if (king_capturable()) return refuse("the side not to move is in check");
        // The search's guard of the move list (guard_move_list) holds up to 16 pieces a side,
        // which is all a game can have.
        if (most_pieces_of_a_side() > 16) return refuse("more than 16 pieces of one side");
    }
    for (size_t k = 0; k < command.moves.size(); ++k) {
        std::string why;
        if (play_coordinate_move(command.moves[k], why)) continue;
        problem =
            "move " + std::to_string(k + 1) + " " + quoted_word(command.moves[k]) + " " + why +
            "; the position stays " +
            (k == 0 ? std::string("before the moves")
                    : "after move " + std::to_string(k) + " " + quoted_word(command.moves[k - 1]));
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
