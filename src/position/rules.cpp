// Rule queries built on the attack test and the generator.
#include "position/rules.h"

#include "position/attack.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/state.h"

bool king_capturable() {
    const int16_t king_sq = side == WHITE_SIDE ? black_king_sq : white_king_sq;
    return is_attacked(king_sq, side) != 0;
}

bool side_to_move_in_check() {
    const int16_t king_sq = side == WHITE_SIDE ? white_king_sq : black_king_sq;
    return is_attacked(king_sq, static_cast<int16_t>(-side)) != 0;
}

bool is_legal_move(int16_t index) {
    make_move(index);
    const bool legal = !king_capturable();
    unmake_move(index);
    return legal;
}

bool has_legal_move() {
    generate_moves(1);
    for (int16_t r = first_move[ply]; r < first_move[ply + 1]; ++r)
        if (is_legal_move(r)) return true;
    return false;
}
