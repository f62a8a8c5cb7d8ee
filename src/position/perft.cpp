// Legal-move perft over the game's own generator and make/unmake: the generator is
// pseudo-legal, so a move counts only when the mover's king is not attacked once it is made.
#include "position/perft.h"

#include "position/attack.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "position/rules.h"
#include "position/state.h"

namespace {

// The moves of this ply run from first_move[ply] to first_move[ply + 1]; deeper generations
// write only beyond that end, so the range stays valid while the children are counted. A legal
// move at the last ply is a leaf, counted without a call of its own.
uint64_t count_tree(int depth) {
    if (depth == 0) return 1;
    generate_moves(1);
    const int16_t begin = first_move[ply];
    const int16_t end = first_move[ply + 1];
    uint64_t nodes = 0;
    for (int16_t i = begin; i < end; ++i) {
        make_move(i);
        if (!king_capturable()) nodes += depth == 1 ? 1 : count_tree(depth - 1);
        unmake_move(i);
    }
    return nodes;
}

// A position exists at plies 0..MAX_PLY only; a tree that would reach beyond is not counted.
bool depth_fits(int depth) { return depth >= 0 && ply + depth <= MAX_PLY; }

} // namespace

uint64_t perft(int depth) {
    if (!depth_fits(depth)) return 0;
    return count_tree(depth);
}

uint64_t perft_divide(int depth, std::FILE* out) {
    if (!depth_fits(depth)) {
        std::fprintf(out, "depth %d from ply %d goes beyond ply %d\n", depth, ply, MAX_PLY);
        return 0;
    }
    uint64_t total = 0;
    if (depth == 0) {
        total = 1;
    } else {
        generate_moves(1);
        const int16_t begin = first_move[ply];
        const int16_t end = first_move[ply + 1];
        for (int16_t i = begin; i < end; ++i) {
            make_move(i);
            if (!king_capturable()) {
                const uint64_t nodes = count_tree(depth - 1);
                total += nodes;
                const Move& m = move_list[i];
                char text[6];
                std::fprintf(out, "%s: %llu\n", coordinate_move(m.from, m.to, m.promotion, text),
                             static_cast<unsigned long long>(nodes));
            }
            unmake_move(i);
        }
    }
    std::fprintf(out, "\nNodes searched: %llu\n", static_cast<unsigned long long>(total));
    return total;
}
