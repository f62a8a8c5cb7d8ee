// Playing a reported line out on the board. Each move is made and then made the root again
// (commit_last_move), so the next one is generated at the start of the move list: a line of
// any length in a position of any size fits in it. All of it is undone from a saved copy of
// the state, also when this runs between two root moves of a search.
#include "shell/uci_line.h"

#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "position/rules.h"
#include "position/state_copy.h"

namespace {

// What the search may have written to the state, kept in static storage (it is large).
StateCopy before_line;

// The record of the root list that makes the step with this promotion (0 when the piece is no
// pawn reaching the last rank), or -1.
int16_t find_step(SquarePair step, int16_t promotion) {
    generate_moves(1);
    int16_t found = -1;
    for (int16_t r = first_move[0]; r < first_move[1]; ++r) {
        const Move& m = move_list[r];
        if (m.from != step.from || m.to != step.to) continue;
        if (m.promotion == promotion) return r;
        if (m.promotion == 0 || m.promotion == QUEEN) found = r;
    }
    return promotion == 0 ? -1 : found;
}

} // namespace

std::vector<std::string> legal_line(const Move& first) {
    save_state(before_line);
    std::vector<std::string> moves;
    for (int k = 0; k <= MAX_PLY; ++k) {
        const SquarePair step = k == 0 ? SquarePair{first.from, first.to} : pv_table[0][k];
        if (step.from == 0) break;
        const int16_t record = find_step(step, k == 0 ? first.promotion : QUEEN);
        if (record < 0) break;
        const Move move = move_list[record];
        make_move(record);
        if (king_capturable()) break;
        commit_last_move();
        char text[6];
        moves.emplace_back(coordinate_move(move.from, move.to, move.promotion, text));
        if (!has_legal_move()) break;
    }
    restore_state(before_line);
    return moves;
}

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
    return text;
}
