// Playing a reported line out on the board. Each move is made and then made the root again
// (commit_last_move), so the next one is generated at the start of the move list: a line of
// any length in a position of any size fits in it. A mate's last moves that the table lacks are
// found again by a small search of their own. All of it is undone from a saved copy of the
// state, also when this runs between two root moves of a search.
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

// The table keeps the line only as far as the full-width search went: a mate that the capture
// search found beyond it is a value without its last moves. Those are found again here, when
// no more than this many plies are missing.
constexpr int MOST_MISSING_MATE_PLIES = 3;

// Whether the record `index` of the current ply's list, made, leaves the mover's king safe.
// The move stays made when it does.
bool made_legally(int16_t index) {
    make_move(index);
    if (!king_capturable()) return true;
    unmake_move(index);
    return false;
}

bool mated() { return !has_legal_move() && side_to_move_in_check(); }

int16_t mating_move(int plies);

// Whether every reply of the side to move (at least one) leaves the other side a mate within
// `plies` plies.
bool every_reply_mated_within(int plies) {
    generate_moves(1);
    bool any = false;
    for (int16_t r = first_move[ply]; r < first_move[ply + 1]; ++r) {
        if (!made_legally(r)) continue;
        any = true;
        const bool mate_follows = mating_move(plies) >= 0;
        unmake_move(r);
        if (!mate_follows) return false;
    }
    return any;
}

// A record of the current ply's list that mates within `plies` plies (an odd number), or -1.
int16_t mating_move(int plies) {
    generate_moves(1);
    for (int16_t r = first_move[ply]; r < first_move[ply + 1]; ++r) {
        if (!made_legally(r)) continue;
        const bool mates = mated() || (plies >= 3 && every_reply_mated_within(plies - 2));
        unmake_move(r);
        if (mates) return r;
    }
    return -1;
}

// A reply of the side to move after which the other side mates within `plies` - 1 plies, or -1.
int16_t reply_into_mate(int plies) {
    generate_moves(1);
    for (int16_t r = first_move[ply]; r < first_move[ply + 1]; ++r) {
        if (!made_legally(r)) continue;
        const bool mate_follows = mating_move(plies - 1) >= 0;
        unmake_move(r);
        if (mate_follows) return r;
    }
    return -1;
}

// Plays the record and makes the position the root again, the move added to the line.
void play_into_line(int16_t record, std::vector<std::string>& moves) {
    const Move move = move_list[record];
    make_move(record);
    commit_last_move();
    moves.push_back(coordinate_text(move));
}

// The mate the value announces, played to its end from where the table's line stopped: `plies`
// plies are missing, the mating side to move when their number is odd.
void complete_mate(int plies, std::vector<std::string>& moves) {
    for (; plies > 0; --plies) {
        int16_t record = -1;
        if (plies % 2 == 0) record = reply_into_mate(plies);
        for (int within = 1; plies % 2 == 1 && record < 0 && within <= plies; within += 2)
            record = mating_move(within); // the shortest mate first
        if (record < 0) return;
        play_into_line(record, moves);
        if (!has_legal_move()) return;
    }
}

} // namespace

std::vector<std::string> legal_line(const Move& first, int16_t value) {
    before_line = state;
    std::vector<std::string> moves;
    bool ended = false; // by a mate or a stalemate
    for (int k = 0; k <= MAX_PLY; ++k) {
        const SquarePair step = k == 0 ? SquarePair{first.from, first.to} : pv_table[0][k];
        if (step.from == 0) break;
        const int16_t record = find_step(step, k == 0, first.promotion);
        if (record < 0 || !made_legally(record)) break;
        unmake_move(record);
        play_into_line(record, moves);
        ended = !has_legal_move();
        if (ended) break;
    }
    const int missing = plies_to_mate(value) - static_cast<int>(moves.size());
    if (!ended && !moves.empty() && missing > 0 && missing <= MOST_MISSING_MATE_PLIES)
        complete_mate(missing, moves);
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
