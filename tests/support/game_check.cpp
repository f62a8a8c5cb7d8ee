// The checks of the game state shared by the soak test and the fuzz targets.
#include "support/game_check.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "display/graphics.h"
#include "display/message_area.h"
#include "position/attack.h"
#include "position/makemove.h"

namespace {

std::string number(int n) { return std::to_string(n); }

bool is_border(int sq) {
    return sq < FIRST_SQUARE || sq > LAST_SQUARE || file_of(sq) == 0 || file_of(sq) == 9;
}

int16_t kind_of(int16_t piece) { return static_cast<int16_t>(piece < 0 ? -piece : piece); }

// Taking the last move back and making it again must give back exactly the state before: the
// record last_move names is the move that is on the board.
std::string take_back_problem() {
    // The record may lie past the end of the current list: a listing or an unmatched entry at
    // ply 1 regenerates the list there and puts the record back.
    if (last_move < 0 || last_move >= MOVE_LIST_SIZE - 1) return "last_move " + number(last_move);
    const Move& m = move_list[last_move];
    if (is_border(m.from) || is_border(m.to))
        return "last_move " + number(last_move) + " is no move";
    if (board[m.from] != 0) return "the last move's origin " + number(m.from) + " is not empty";
    if (board[m.to] == 0 || board[m.to] == OFF_BOARD || board[m.to] * side > 0)
        return "the last move's destination " + number(m.to) + " holds no piece of the mover";
    if (last_to[1] != m.to) return "last_to[1] is not the last move's destination";
    const int16_t mover_king = side == WHITE_SIDE ? black_king_sq : white_king_sq;
    if (is_attacked(mover_king, side) != 0)
        return "the last move left the mover's king on " + number(mover_king) + " attacked";

    static GameState before;
    before = state;
    unmake_move(last_move);
    std::string problem = position_problem();
    if (!problem.empty()) return "after taking back the last move: " + problem;
    make_move(before.last_move);
    problem = state_difference(before, state);
    if (!problem.empty()) return "taking back and replaying the last move changed " + problem;
    return "";
}

} // namespace

std::string position_problem() {
    int white_kings = 0, black_kings = 0;
    int balance = 0, nonpawn = 0;
    int16_t white_king = 0, black_king = 0;
    for (int sq = 0; sq < 120; ++sq) {
        const int16_t piece = board[sq];
        if (is_border(sq)) {
            if (piece != OFF_BOARD)
                return "border square " + number(sq) + " holds " + number(piece);
            continue;
        }
        if (piece == 0) continue;
        const int16_t kind = kind_of(piece);
        if (kind > KING) return "square " + number(sq) + " holds " + number(piece);
        balance += piece > 0 ? piece_value[kind] : -piece_value[kind];
        if (kind != PAWN) nonpawn += piece_value[kind];
        if (piece == KING) {
            ++white_kings;
            white_king = static_cast<int16_t>(sq);
        }
        if (piece == -KING) {
            ++black_kings;
            black_king = static_cast<int16_t>(sq);
        }
    }
    if (white_kings != 1 || black_kings != 1)
        return number(white_kings) + " white and " + number(black_kings) + " black kings";
    if (white_king_sq != white_king) return "white_king_sq " + number(white_king_sq);
    if (black_king_sq != black_king) return "black_king_sq " + number(black_king_sq);
    if (side != WHITE_SIDE && side != BLACK_SIDE) return "side " + number(side);
    if (ply < 0 || ply > MAX_PLY) return "ply " + number(ply);
    const int counted = balance * side;
    if (material[ply] != counted)
        return "material " + number(material[ply]) + ", recount " + number(counted);
    if (nonpawn_material[ply] != nonpawn)
        return "nonpawn_material " + number(nonpawn_material[ply]) + ", recount " + number(nonpawn);
    const int16_t ep = ep_target[ply];
    if (ep != 0 && (is_border(ep) || row_of(ep) != (side == WHITE_SIDE ? 7 : 4)))
        return "ep_target " + number(ep) + " with " + number(side) + " to move";
    for (int sq = FIRST_SQUARE; sq <= LAST_SQUARE; ++sq)
        if (touch_count[sq] < 0)
            return "touch_count[" + number(sq) + "] " + number(touch_count[sq]);
    for (int s = 0; s < 2; ++s)
        if (has_castled[s] != 0 && has_castled[s] != 1)
            return "has_castled[" + number(s) + "] " + number(has_castled[s]);
    return "";
}

std::string between_commands_problem() {
    std::string problem = position_problem();
    if (!problem.empty()) return problem;
    if (ply != 0 && ply != 1) return "ply " + number(ply) + " between commands";
    if (search_depth < 1 || search_depth > 10) return "search_depth " + number(search_depth);
    if (two_player != 0 && two_player != 1) return "two_player " + number(two_player);
    if (move_count < 0 || move_count >= MOVE_LIST_SIZE) return "move_count " + number(move_count);
    if (message_y < MESSAGE_AREA_TOP || message_y > MESSAGE_LAST_LINE ||
        (message_y - MESSAGE_AREA_TOP) % 10 != 0)
        return "message_y " + number(message_y);
    if (ply == 1) return take_back_problem();
    return "";
}

void clear_per_ply_tables() {
    std::memset(material, 0, sizeof material);
    std::memset(nonpawn_material, 0, sizeof nonpawn_material);
    std::memset(ep_target, 0, sizeof ep_target);
    std::memset(last_to, 0, sizeof last_to);
    std::memset(mobility, 0, sizeof mobility);
    std::memset(first_move, 0, sizeof first_move);
}

void fail(const std::string& problem, const uint8_t* data, size_t size) {
    std::fprintf(stderr, "\n*** game state check failed: %s\n*** input (%zu bytes): \"",
                 problem.c_str(), size);
    for (size_t i = 0; i < size; ++i) {
        const uint8_t c = data[i];
        if (c >= 32 && c < 127 && c != '"' && c != '\\')
            std::fputc(c, stderr);
        else
            std::fprintf(stderr, "\\x%02x", c);
    }
    std::fputs("\"\n", stderr);
    std::abort();
}
