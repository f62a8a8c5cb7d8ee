// Pseudo-legal move generation into the shared move list. Every record carries its ordering
// score when it is written, so the search can pick the best untried move by a linear scan.
#include "position/movegen.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "position/attack.h"
#include "position/reach.h"
#include "position/state.h"

namespace {

// Without a handler of the program's (the tools: perft, bench, the UCI mode) the overflow is an
// error of the run: said on standard error, with a failing status.
void report_overflow() {
    std::fprintf(stderr,
                 "zubro: the move list is full (%d records): the position has too many "
                 "moves for this depth\n",
                 MOVE_LIST_SIZE - 1);
    std::exit(EXIT_FAILURE);
}

OverflowHandler overflow_handler = report_overflow;

constexpr int16_t PV_SCORE = 500;
constexpr int16_t FIRST_KILLER_SCORE = 250;
constexpr int16_t SECOND_KILLER_SCORE = 150;
constexpr int16_t RECAPTURE_BONUS = 300;
constexpr int16_t EN_PASSANT_SCORE = 100;

constexpr int16_t kind_of(int16_t piece) {
    return piece < 0 ? static_cast<int16_t>(-piece) : piece;
}

// A move's two squares in one number, for comparing moves by their squares only.
constexpr int32_t move_key(int from, int to) { return from * 128 + to; }
constexpr int32_t pair_key(const SquarePair& pair) { return move_key(pair.from, pair.to); }

// What the search has learnt at this ply, read once at the start of each generation: the
// principal-variation move and the two killers, and the squares they start from.
struct Learnt {
    int32_t pv;
    int32_t first_killer;
    int32_t second_killer;
    SquareSet origins;
};
Learnt learnt;

// The origin of a learnt pair as a set; an empty entry (from 0) is none.
SquareSet origin_of(const SquarePair& pair) { return pair.from != 0 ? square_bit(pair.from) : 0; }

void read_learnt() {
    const SquarePair& pv = pv_table[0][ply];
    const SquarePair& first = killer_moves[ply][0];
    const SquarePair& second = killer_moves[ply][1];
    learnt = {pair_key(pv), pair_key(first), pair_key(second),
              origin_of(pv) | origin_of(first) | origin_of(second)};
}

// The bonus a move earns from what the search has learnt at this ply: the principal variation
// first, then the two killers. Most pieces start none of them, which one test tells.
int16_t learnt_bonus(int16_t from, int16_t to) {
    if ((learnt.origins & square_bit(from)) == 0) return 0;
    const int32_t key = move_key(from, to);
    if (key == learnt.pv) return PV_SCORE;
    if (key == learnt.first_killer) return FIRST_KILLER_SCORE;
    if (key == learnt.second_killer) return SECOND_KILLER_SCORE;
    return 0;
}

Move& write_record(int16_t from, int16_t to, int16_t captured, int16_t pawn_sq, int16_t score) {
    Move& m = move_list[move_count];
    m.from = from;
    m.to = to;
    m.captured = captured;
    m.promotion = 0;
    m.castling = NO_CASTLING;
    m.ep_square = pawn_sq;
    m.score = score;
    return m;
}

// The record just written sits at move_count. The list has one slot more than may be used, so
// that record can be written before this test: reaching it is fatal, the game cannot go on
// with a truncated list. A handler that returns after all ends the run here.
void count_record() {
    if (move_count >= LAST_RECORD) {
        overflow_handler();
        std::abort();
    }
    ++move_count;
}

Move& last_record() { return move_list[move_count - 1]; }

// A quiet move. (Bishop and rook moves also count towards the mobility of this ply, weighted
// by how central the destination is: the slider generation below sums that.)
void add_quiet(int16_t from, int16_t to) {
    write_record(from, to, 0, 0, learnt_bonus(from, to));
    count_record();
}

// A capture, scored by the victim's value less an eighth of the attacker's, so that cheap
// attackers of dear victims come first; taking back on the square our own previous move went
// to earns a bonus. A king is never taken: such a target means the position is already lost
// for the side that left it, and the search settles that before it generates.
void add_capture(int16_t from, int16_t to) {
    const int16_t victim = kind_of(board[to]);
    if (victim == KING) return;
    int16_t score =
        static_cast<int16_t>(piece_value[victim] - piece_value[kind_of(board[from])] / 8);
    if (ply > 0 && to == last_to[ply - 1]) score = static_cast<int16_t>(score + RECAPTURE_BONUS);
    score = static_cast<int16_t>(score + learnt_bonus(from, to));
    write_record(from, to, victim, 0, score);
    count_record();
}

void add_en_passant(int16_t from, int16_t to, int16_t pawn_sq) {
    if (kind_of(board[to]) == KING) return;
    write_record(from, to, PAWN, pawn_sq, EN_PASSANT_SCORE);
    count_record();
}

// The four promotions of one pawn move, queen first. They share the plain move's score, so the
// queen, written first, is tried first among them.
void add_promotions(int16_t from, int16_t to) {
    for (int16_t kind : {QUEEN, KNIGHT, BISHOP, ROOK}) {
        const int16_t before = move_count;
        if (board[to] == 0) {
            add_quiet(from, to);
        } else {
            add_capture(from, to);
        }
        if (move_count == before) return; // a king on `to`: nothing was written
        last_record().promotion = kind;
    }
}

void generate_white_pawn(int16_t s, int16_t depth) {
    const bool on_seventh = s >= 81;
    if (board[s + 10] == 0) {
        if (on_seventh) {
            add_promotions(s, static_cast<int16_t>(s + 10));
        } else if (depth > 0) {
            add_quiet(s, static_cast<int16_t>(s + 10));
            if (s <= 38 && board[s + 20] == 0) {
                add_quiet(s, static_cast<int16_t>(s + 20));
                last_record().ep_square = static_cast<int16_t>(s + 10);
            }
        }
    }
    for (int16_t step : {11, 9}) {
        const int16_t t = static_cast<int16_t>(s + step);
        if (board[t] >= 0) continue; // empty, white, or nothing black
        if (on_seventh) {
            add_promotions(s, t);
        } else {
            add_capture(s, t);
        }
    }
}

void generate_black_pawn(int16_t s, int16_t depth) {
    const bool on_second = s <= 38;
    if (board[s - 10] == 0) {
        if (on_second) {
            add_promotions(s, static_cast<int16_t>(s - 10));
        } else if (depth > 0) {
            add_quiet(s, static_cast<int16_t>(s - 10));
            if (s >= 81 && board[s - 20] == 0) {
                add_quiet(s, static_cast<int16_t>(s - 20));
                last_record().ep_square = static_cast<int16_t>(s - 10);
            }
        }
    }
    for (int16_t step : {11, 9}) {
        const int16_t t = static_cast<int16_t>(s - step);
        if (board[t] <= 0 || board[t] == OFF_BOARD) continue;
        if (on_second) {
            add_promotions(s, t);
        } else {
            add_capture(s, t);
        }
    }
}

// Only the captures, in the same order. A piece that takes one step takes what stands there if
// it is the other side's; a slider's direction with no piece of the other side anywhere along
// it has no capture, and in one that has, the first piece met is taken if it is the other side's.
void generate_piece_captures(int16_t s, int16_t kind, const PieceMoves& pm) {
    const int16_t enemy = static_cast<int16_t>(-side);
    const SquareSet enemies = colour_set[side_index(enemy)];
    const int b = bit_of_square[s];
    if ((enemies & reach.lines[kind][b]) == 0) return;
    if (!pm.slides) {
        for (int16_t j = pm.first; j <= pm.last; ++j) {
            const int16_t t = static_cast<int16_t>(s + direction_offsets[j]);
            if (board[t] != OFF_BOARD && board[t] * enemy > 0) add_capture(s, t);
        }
        return;
    }
    for (int16_t j = pm.first; j <= pm.last; ++j) {
        if ((enemies & reach.ray[j][b]) == 0) continue;
        const int16_t step = direction_offsets[j];
        int16_t t = static_cast<int16_t>(s + step);
        while (board[t] == 0) t = static_cast<int16_t>(t + step);
        if (board[t] * enemy > 0) add_capture(s, t);
    }
}

// Rooks, bishops, knights, queens and kings, by their direction ranges: sliders repeat the
// step until something stops them, the others take one step per direction. The quiet moves of
// bishops and rooks add the centre value of their destination to the ply's mobility.
void generate_piece(int16_t s, int16_t kind, int16_t depth) {
    const PieceMoves& pm = piece_moves[kind];
    if (depth <= 0) {
        generate_piece_captures(s, kind, pm);
        return;
    }
    const bool counts_mobility = kind == BISHOP || kind == ROOK;
    // The first steps of the piece's directions that are on the board and hold no piece of
    // ours: a direction whose first step is none of them has no move, and once they have all
    // been taken the piece has no more.
    const int b = bit_of_square[s];
    SquareSet open_steps = reach.first_steps[kind][b] & ~colour_set[side_index(side)];
    int centre_sum = 0;
    for (int j = pm.first; open_steps != 0; ++j) {
        const SquareSet first = reach.ray[j][b] & open_steps;
        if (first == 0) continue;
        open_steps ^= first;
        const int step = direction_offsets[j];
        int t = s;
        for (;;) {
            t += step;
            const int16_t target = board[t];
            if (target == 0) {
                add_quiet(s, static_cast<int16_t>(t));
                centre_sum += centre_table[t];
                if (!pm.slides) break;
                continue;
            }
            if (target != OFF_BOARD && (target > 0) != (side > 0))
                add_capture(s, static_cast<int16_t>(t));
            break;
        }
    }
    if (counts_mobility) mobility[ply] = static_cast<int16_t>(mobility[ply] + centre_sum);
}

// ep_target names the square the opponent's pawn passed over; our pawns beside the pawn that
// arrived can take it there.
void generate_en_passant() {
    const int16_t e = ep_target[ply];
    if (e == 0) return;
    if (side == WHITE_SIDE) {
        if (board[e - 9] == PAWN)
            add_en_passant(static_cast<int16_t>(e - 9), e, static_cast<int16_t>(e - 10));
        if (board[e - 11] == PAWN)
            add_en_passant(static_cast<int16_t>(e - 11), e, static_cast<int16_t>(e - 10));
    } else {
        if (board[e + 9] == -PAWN)
            add_en_passant(static_cast<int16_t>(e + 9), e, static_cast<int16_t>(e + 10));
        if (board[e + 11] == -PAWN)
            add_en_passant(static_cast<int16_t>(e + 11), e, static_cast<int16_t>(e + 10));
    }
}

// Castling of the side `own` whose king stands on its home square king_sq. The king may not
// stand in, pass through or land on an attacked square; on the queen side the b-file square
// must be empty but may be attacked, since the king never crosses it. The tests run cheapest
// first.
void generate_castling_of(int16_t king_sq, int16_t own) {
    const int16_t enemy = static_cast<int16_t>(-own);
    const int16_t rook = static_cast<int16_t>(ROOK * own);
    if (touch_count[king_sq] != 0) return;

    const int16_t h = static_cast<int16_t>(king_sq + 3);
    if (board[h] == rook && touch_count[h] == 0 && board[king_sq + 1] == 0 &&
        board[king_sq + 2] == 0 && !is_attacked(king_sq, enemy) &&
        !is_attacked(static_cast<int16_t>(king_sq + 1), enemy) &&
        !is_attacked(static_cast<int16_t>(king_sq + 2), enemy)) {
        add_quiet(king_sq, static_cast<int16_t>(king_sq + 2));
        last_record().castling = KING_SIDE;
    }

    const int16_t a = static_cast<int16_t>(king_sq - 4);
    if (board[a] == rook && touch_count[a] == 0 && board[king_sq - 1] == 0 &&
        board[king_sq - 2] == 0 && board[king_sq - 3] == 0 && !is_attacked(king_sq, enemy) &&
        !is_attacked(static_cast<int16_t>(king_sq - 1), enemy) &&
        !is_attacked(static_cast<int16_t>(king_sq - 2), enemy)) {
        add_quiet(king_sq, static_cast<int16_t>(king_sq - 2));
        last_record().castling = QUEEN_SIDE;
    }
}

void generate_castling() {
    if (side == WHITE_SIDE) {
        if (white_king_sq == SQ_E1) generate_castling_of(SQ_E1, WHITE_SIDE);
        return;
    }
    if (black_king_sq == SQ_E8) generate_castling_of(SQ_E8, BLACK_SIDE);
}

} // namespace

// Fills the list of the current ply: the pieces in ascending square order, then en passant,
// then castling. Below the nominal depth (depth <= 0) quiet moves are left out, but promotions,
// en passant and castling are kept. The order is the search's tie-break among equal scores:
// the side's set of squares is walked lowest bit first, which is ascending square order.
void generate_moves(int16_t depth) {
    move_count = first_move[ply];
    mobility[ply] = 0;
    read_learnt();
    for (SquareSet own = colour_set[side_index(side)]; own != 0; own &= own - 1) {
        const int16_t s = first_square(own);
        const int16_t kind = static_cast<int16_t>(board[s] * side);
        if (kind == PAWN) {
            if (side == WHITE_SIDE) {
                generate_white_pawn(s, depth);
            } else {
                generate_black_pawn(s, depth);
            }
        } else {
            generate_piece(s, kind, depth);
        }
    }
    generate_en_passant();
    generate_castling();
    first_move[ply + 1] = move_count;
}

void set_overflow_handler(OverflowHandler handler) {
    overflow_handler = handler != nullptr ? handler : report_overflow;
}

int16_t find_listed_move(int16_t from, int16_t to, int16_t promotion) {
    for (int16_t i = first_move[ply]; i < first_move[ply + 1]; ++i) {
        const Move& m = move_list[i];
        if (m.from == from && m.to == to && m.promotion == promotion) return i;
    }
    return -1;
}
