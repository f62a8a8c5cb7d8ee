// Playing a reported line out on the board. Each move is made and then made the root again
// (commit_last_move), so the next one is generated at the start of the move list: a line of
// any length in a position of any size fits in it. All of it is undone from a saved copy of
// the state, also when this runs between two root moves of a search.
#include "uci/search_report.h"

#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "position/rules.h"
#include "search/score.h"

namespace {

// The state as it was before the line, kept in static storage (it is large).
GameState before_line;

// The record of the root list that makes the step: with the promotion given for the first
// move, and the table's square pairs as a plain move or else the queen's promotion.
int16_t find_step(SquarePair step, bool first, int16_t first_promotion) {
    generate_moves(1);
    if (first) return find_listed_move(step.from, step.to, first_promotion);
    const int16_t plain = find_listed_move(step.from, step.to, 0);
    return plain >= 0 ? plain : find_listed_move(step.from, step.to, QUEEN);
}

} // namespace

std::vector<std::string> legal_line(const Move& first) {
    before_line = state;
    std::vector<std::string> moves;
    for (int k = 0; k <= MAX_PLY; ++k) {
        const SquarePair step = k == 0 ? SquarePair{first.from, first.to} : pv_table[0][k];
        if (step.from == 0) break;
        const int16_t record = find_step(step, k == 0, first.promotion);
        if (record < 0) break;
        const Move move = move_list[record];
        make_move(record);
        if (king_capturable()) break;
        commit_last_move();
        moves.push_back(coordinate_text(move));
        if (!has_legal_move()) break;
    }
    state = before_line;
    return moves;
}

std::string coordinate_text(const Move& move) {
    char text[6];
    return coordinate_move(move.from, move.to, move.promotion, text);
}

std::string score_text(int16_t value) {
    if (value >= MATE_BOUND) return "mate " + std::to_string(moves_to_mate(value));
    if (value <= -MATE_BOUND) return "mate -" + std::to_string(moves_to_mate(value));
    return "cp " + std::to_string(value);
}

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
    return text;
}
