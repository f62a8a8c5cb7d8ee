// Storage of the game state and the two operations that reset or settle it.
#include "position/state.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

GameState state;

// The starting position, with the depth setting back at 4. What a game carries over from the
// previous one (move list, learning tables, two-player mode) is deliberately left alone.
void new_game() {
    std::copy(std::begin(initial_board), std::end(initial_board), board);
    white_king_sq = SQ_E1;
    black_king_sq = SQ_E8;
    has_castled[0] = 0;
    has_castled[1] = 0;
    for (int sq = FIRST_SQUARE; sq <= LAST_SQUARE; ++sq) touch_count[sq] = 0;
    ep_target[0] = 0;
    nonpawn_material[0] = START_NONPAWN_MATERIAL;
    material[0] = 0;
    first_move[0] = 0;
    search_depth = 4;
    ply = 0;
    side = WHITE_SIDE;
    collect_pieces();
}

void forget_searches() {
    std::fill(std::begin(material), std::end(material), 0);
    std::fill(std::begin(nonpawn_material), std::end(nonpawn_material), 0);
    std::fill(std::begin(ep_target), std::end(ep_target), int16_t{0});
    std::fill(std::begin(last_to), std::end(last_to), int16_t{0});
    std::fill(std::begin(mobility), std::end(mobility), int16_t{0});
    std::fill(std::begin(first_move), std::end(first_move), int16_t{0});
    std::fill(&killer_moves[0][0], &killer_moves[0][0] + sizeof killer_moves / sizeof(SquarePair),
              SquarePair{});
    std::fill(&pv_table[0][0], &pv_table[0][0] + sizeof pv_table / sizeof(SquarePair),
              SquarePair{});
    std::fill(std::begin(move_list), std::end(move_list), Move{});
    move_count = 0;
    last_move = 0;
}

// Between commands ply is 0 or 1, so entry 1 describes the current position when a move is
// pending; copying it down makes that position the root and ends the chance to take it back.
void commit_last_move() {
    if (ply == 0) return;
    ep_target[0] = ep_target[1];
    material[0] = material[1];
    nonpawn_material[0] = nonpawn_material[1];
    ply = 0;
}

void reset_castling_counters() {
    for (int sq = FIRST_SQUARE; sq <= LAST_SQUARE; ++sq) touch_count[sq] = 1;
    for (int16_t sq : {SQ_E1, SQ_A1, SQ_H1, SQ_E8, SQ_A8, SQ_H8}) touch_count[sq] = 0;
}

void count_material() {
    int32_t balance = 0;
    int32_t nonpawn = 0;
    for (int sq = FIRST_SQUARE; sq <= LAST_SQUARE; ++sq) {
        const int16_t piece = board[sq];
        if (piece == 0 || piece == OFF_BOARD) continue;
        const int32_t value = piece_value[piece > 0 ? piece : -piece];
        balance += piece > 0 ? value : -value;
        if (piece != PAWN && piece != -PAWN) nonpawn += value;
    }
    material[0] = balance;
    nonpawn_material[0] = nonpawn;
}

bool en_passant_possible(const int16_t* squares, int16_t target, int16_t mover) {
    const int16_t towards_pawn = static_cast<int16_t>(mover == WHITE_SIDE ? -10 : 10);
    return squares[target] == 0 && squares[target + towards_pawn] == -PAWN * mover &&
           squares[target - towards_pawn] == 0;
}

void collect_pieces() {
    for (SquareSet& set : piece_set) set = 0;
    colour_set[0] = 0;
    colour_set[1] = 0;
    for (int sq = FIRST_SQUARE; sq <= LAST_SQUARE; ++sq) {
        const int16_t piece = board[sq];
        if (piece == 0 || piece == OFF_BOARD) continue;
        piece_set[piece_index(piece)] |= square_bit(sq);
        colour_set[colour_index(piece)] |= square_bit(sq);
    }
}
