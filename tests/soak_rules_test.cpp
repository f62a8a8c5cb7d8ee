// Random games over the generator and make/unmake: after every make and unmake the incremental
// state must agree with a recount from the board, and every line of moves taken back must leave
// the position exactly as it was.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "position/attack.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "support/position_setup.h"

namespace {

const char* const START_POSITIONS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
    "4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - -", // pawns only: many double pushes
};

constexpr int GAMES_PER_POSITION = 25;
constexpr int MOVES_PER_GAME = 200;

struct Seen {
    int castlings = 0;
    int en_passants = 0;
    int promotions = 0;
    int captures = 0;
};

// The en-passant target, when set, is the empty square an opposing pawn just passed over.
std::string en_passant_problem() {
    const int16_t e = ep_target[ply];
    if (e == 0) return "";
    const int16_t pawn_sq = static_cast<int16_t>(side == WHITE_SIDE ? e - 10 : e + 10);
    if (board[e] != 0 || board[pawn_sq] != -PAWN * side) return "ep_target " + std::to_string(e);
    return "";
}

// Legal records of the current ply's fresh list, at most 256 of them.
int legal_moves(int16_t* out) {
    generate_moves(1);
    int n = 0;
    for (int16_t i = first_move[ply]; i < first_move[ply + 1]; ++i) {
        make_move(i);
        if (!mover_in_check()) out[n++] = i;
        unmake_move(i);
    }
    return n;
}

void note(const Move& m, Seen& seen) {
    if (m.castling != NO_CASTLING) ++seen.castlings;
    if (m.ep_square != 0 && m.captured == PAWN) ++seen.en_passants;
    if (m.promotion != 0) ++seen.promotions;
    if (m.captured != 0) ++seen.captures;
}

// A random line of up to `length` plies from the current ply, checked after every make, then
// taken back move by move, each unmake checked against the state before its make.
void random_line(std::mt19937& rng, int length, Seen& seen) {
    if (length == 0 || ply >= MAX_PLY) return;
    // Random play promotes freely; a deep line of many-queen positions could fill the shared
    // list, so a line ends while a whole position's moves (at most 218) still fit.
    if (first_move[ply] > MOVE_LIST_SIZE - 1 - 256) return;
    int16_t moves[256];
    const int n = legal_moves(moves);
    if (n == 0) return;
    const int16_t i = moves[rng() % n];
    const GameState before = state;
    const std::string text = move_text(move_list[i]);
    note(move_list[i], seen);
    make_move(i);
    ASSERT_EQ(consistency_problem(), "") << "after " << text << " at ply " << ply;
    ASSERT_EQ(en_passant_problem(), "") << "after " << text;
    random_line(rng, length - 1, seen);
    unmake_move(i);
    ASSERT_EQ(position_difference(before, state), "") << "unmaking " << text;
    ASSERT_EQ(consistency_problem(), "") << "unmaking " << text;
}

} // namespace

TEST(SoakRules, RandomGamesKeepTheStateInStepAndRestoreItExactly) {
    std::mt19937 rng(1993);
    Seen seen;
    int positions = 0;
    for (const char* fen : START_POSITIONS) {
        for (int game = 0; game < GAMES_PER_POSITION; ++game) {
            load_position(fen);
            for (int move = 0; move < MOVES_PER_GAME; ++move) {
                ++positions;
                const GameState root = state;
                random_line(rng, static_cast<int>(rng() % (MAX_PLY + 1)), seen);
                if (testing::Test::HasFatalFailure()) return;
                ASSERT_EQ(position_difference(root, state), "") << fen << " game " << game;

                // The game goes on as it does at the prompt: one move at the root, committed.
                int16_t moves[256];
                const int n = legal_moves(moves);
                if (n == 0) break;
                const int16_t i = moves[rng() % n];
                note(move_list[i], seen);
                make_move(i);
                commit_last_move();
                ASSERT_EQ(consistency_problem(), "") << fen << " game " << game << " move " << move;
                ASSERT_EQ(en_passant_problem(), "") << fen << " game " << game << " move " << move;
            }
        }
    }
    // The games must have gone through every special kind of move many times over.
    EXPECT_GT(positions, 5000);
    EXPECT_GT(seen.castlings, 50);
    EXPECT_GT(seen.en_passants, 20);
    EXPECT_GT(seen.promotions, 50);
    EXPECT_GT(seen.captures, 1000);
    std::printf("%d positions; %d castlings, %d en passant, %d promotions, %d captures\n",
                positions, seen.castlings, seen.en_passants, seen.promotions, seen.captures);
}

namespace {

bool quiet(const Move& m) {
    return m.captured == 0 && m.promotion == 0 && m.castling == NO_CASTLING;
}

bool same_record(const Move& a, const Move& b) {
    return a.from == b.from && a.to == b.to && a.captured == b.captured &&
           a.promotion == b.promotion && a.castling == b.castling && a.ep_square == b.ep_square &&
           a.score == b.score;
}

// The attack test answers as a walk over the board does, for every square and both sides.
std::string attack_problem() {
    for (int16_t s = FIRST_SQUARE; s <= LAST_SQUARE; ++s) {
        if (board[s] == OFF_BOARD) continue;
        for (int16_t by : {WHITE_SIDE, BLACK_SIDE})
            if (is_attacked(s, by) != attacked_on_board(s, by))
                return "is_attacked(" + std::to_string(s) + ", " + std::to_string(by) + ")";
    }
    return "";
}

// The depth-0 list is the depth-1 list without its quiet moves, record for record and in order.
std::string capture_list_problem() {
    generate_moves(1);
    std::vector<Move> expected;
    for (int16_t i = first_move[ply]; i < first_move[ply + 1]; ++i)
        if (!quiet(move_list[i])) expected.push_back(move_list[i]);
    generate_moves(0);
    const int16_t n = static_cast<int16_t>(first_move[ply + 1] - first_move[ply]);
    if (n != static_cast<int16_t>(expected.size()))
        return std::to_string(n) + " records at depth 0, " + std::to_string(expected.size()) +
               " expected";
    for (int16_t k = 0; k < n; ++k)
        if (!same_record(move_list[first_move[ply] + k], expected[k]))
            return "record " + std::to_string(k) + " " + move_text(move_list[first_move[ply] + k]);
    return "";
}

} // namespace

// The attack test and the capture-only generation look pieces up in the piece sets rather than
// walking the board; along random games they must answer exactly as the walk does.
TEST(SoakRules, PieceSetLookupsAnswerAsTheBoardWalkDoes) {
    std::mt19937 rng(2024);
    int positions = 0;
    for (const char* fen : START_POSITIONS) {
        for (int game = 0; game < 10; ++game) {
            load_position(fen);
            for (int move = 0; move < MOVES_PER_GAME; ++move) {
                ++positions;
                ASSERT_EQ(attack_problem(), "") << fen << " game " << game << " move " << move;
                ASSERT_EQ(capture_list_problem(), "")
                    << fen << " game " << game << " move " << move;
                int16_t moves[256];
                const int n = legal_moves(moves);
                if (n == 0) break;
                make_move(moves[rng() % n]);
                commit_last_move();
            }
        }
    }
    EXPECT_GT(positions, 3000);
}
