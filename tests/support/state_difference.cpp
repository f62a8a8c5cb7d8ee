// Field by field comparisons of two copies of the game state.
#include "support/state_difference.h"

#include <cstddef>

namespace {

template <typename T>
std::string field_difference(const std::string& name, T a, T b) {
    if (a == b) return "";
    return name + " " + std::to_string(a) + " -> " + std::to_string(b);
}

template <typename T, size_t N>
std::string array_difference(const char* name, const T (&a)[N], const T (&b)[N], size_t count = N) {
    for (size_t i = 0; i < N && i < count; ++i)
        if (a[i] != b[i])
            return field_difference(std::string(name) + "[" + std::to_string(i) + "]", a[i], b[i]);
    return "";
}

std::string first_of(std::initializer_list<std::string> differences) {
    for (const std::string& d : differences)
        if (!d.empty()) return d;
    return "";
}

} // namespace

std::string position_difference(const GameState& a, const GameState& b, bool compare_ply) {
    return first_of({
        array_difference("board", a.board, b.board),
        array_difference("touch_count", a.touch_count, b.touch_count),
        field_difference("side", a.side, b.side),
        field_difference("white_king_sq", a.white_king_sq, b.white_king_sq),
        field_difference("black_king_sq", a.black_king_sq, b.black_king_sq),
        array_difference("has_castled", a.has_castled, b.has_castled),
        array_difference("piece_set", a.piece_set, b.piece_set),
        array_difference("colour_set", a.colour_set, b.colour_set),
        field_difference("material of the current ply", a.material[a.ply], b.material[b.ply]),
        field_difference("ep_target of the current ply", a.ep_target[a.ply], b.ep_target[b.ply]),
        compare_ply ? field_difference("ply", a.ply, b.ply) : std::string(),
    });
}

std::string state_difference(const GameState& a, const GameState& b, int live_ply) {
    const auto live = static_cast<size_t>(live_ply + 1);
    return first_of({
        position_difference(a, b),
        array_difference("material", a.material, b.material, live),
        array_difference("nonpawn_material", a.nonpawn_material, b.nonpawn_material, live),
        array_difference("ep_target", a.ep_target, b.ep_target, live),
        array_difference("last_to", a.last_to, b.last_to, live),
        array_difference("first_move", a.first_move, b.first_move, live + 1),
        field_difference("move_count", a.move_count, b.move_count),
        field_difference("last_move", a.last_move, b.last_move),
        field_difference("search_depth", a.search_depth, b.search_depth),
        field_difference("two_player", a.two_player, b.two_player),
    });
}
