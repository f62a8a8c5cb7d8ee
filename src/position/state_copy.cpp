// Saving and restoring the position and the move list whole.
#include "position/state_copy.h"

#include <cstddef>
#include <cstring>

namespace {

// Both lengths and element types are deduced from the arguments, so a StateCopy field whose size
// or type drifts from its global fails to compile.
template <typename T, size_t N>
void copy_array(T (&to)[N], const T (&from)[N]) {
    // `to` is a reference, so sizeof gives the whole array, not a pointer: 240 bytes for the 120
    // int16_t of board.
    std::memcpy(to, from, sizeof to);
}

} // namespace

// A field added to StateCopy needs a line both here and in restore_state; nothing checks that.
void save_state(StateCopy& saved) {
    copy_array(saved.board, board);
    copy_array(saved.piece_set, piece_set);
    copy_array(saved.colour_set, colour_set);
    saved.side = side;
    saved.white_king_sq = white_king_sq;
    saved.black_king_sq = black_king_sq;
    copy_array(saved.touch_count, touch_count);
    copy_array(saved.has_castled, has_castled);
    saved.ply = ply;
    copy_array(saved.material, material);
    copy_array(saved.nonpawn_material, nonpawn_material);
    copy_array(saved.ep_target, ep_target);
    copy_array(saved.last_to, last_to);
    copy_array(saved.mobility, mobility);
    copy_array(saved.first_move, first_move);
    copy_array(saved.move_list, move_list);
    saved.move_count = move_count;
    saved.last_move = last_move;
}

// `saved` must have been filled by save_state first. in_check is not in the copy and keeps what
// the last evaluate left.
void restore_state(const StateCopy& saved) {
    copy_array(board, saved.board);
    copy_array(piece_set, saved.piece_set);
    copy_array(colour_set, saved.colour_set);
    side = saved.side;
    white_king_sq = saved.white_king_sq;
    black_king_sq = saved.black_king_sq;
    copy_array(touch_count, saved.touch_count);
    copy_array(has_castled, saved.has_castled);
    ply = saved.ply;
    copy_array(material, saved.material);
    copy_array(nonpawn_material, saved.nonpawn_material);
    copy_array(ep_target, saved.ep_target);
    copy_array(last_to, saved.last_to);
    // Earlier plies matter too: evaluate subtracts mobility[ply - 1] from mobility[ply].
    copy_array(mobility, saved.mobility);
    copy_array(first_move, saved.first_move);
    copy_array(move_list, saved.move_list);
    move_count = saved.move_count;
    last_move = saved.last_move;
}
