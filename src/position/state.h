// The one game state of the program: board, side to move, per-ply stack, castling counters,
// the shared move list, the search's learning tables and settings, and the constant tables.
//
// There is exactly one instance, `state`, whose fields every subsystem reads and writes directly
// by their own names; no operation takes a position as an argument.
#pragma once

#include <bit>
#include <cstdint>

// ---------------------------------------------------------------------------------------------
// Named constants
// ---------------------------------------------------------------------------------------------

constexpr int16_t OFF_BOARD = 100; // content of a border square
// The deepest ply at which a position exists. The game's searches reach ply 20 at most (its
// depth setting ends at 10); the plies beyond are for the longer analyses of the UCI mode.
constexpr int16_t MAX_PLY = 74;
constexpr int16_t MOVE_LIST_SIZE = 1001; // records of the shared move list (1000 usable + 1)
constexpr int16_t LAST_RECORD = MOVE_LIST_SIZE - 1; // a record written here overflows the list
constexpr int16_t USED_SCORE = -32000;              // ordering score of a record already tried

// The range of the game's depth setting (the TI command): the iterations the computer searches.
constexpr int16_t MIN_DEPTH_SETTING = 1;
constexpr int16_t MAX_DEPTH_SETTING = 10;

constexpr int16_t WHITE_SIDE = 1;
constexpr int16_t BLACK_SIDE = -1;

// Piece kinds; a white piece is +kind, a black one -kind, 0 is an empty square.
constexpr int16_t PAWN = 1;
constexpr int16_t ROOK = 2;
constexpr int16_t BISHOP = 3;
constexpr int16_t KNIGHT = 4;
constexpr int16_t QUEEN = 5;
constexpr int16_t KING = 6;

// A few squares by name (index = 10 x (rank + 1) + file, a = 1).
constexpr int16_t SQ_A1 = 21, SQ_B1 = 22, SQ_C1 = 23, SQ_D1 = 24, SQ_E1 = 25, SQ_F1 = 26,
                  SQ_G1 = 27, SQ_H1 = 28;
constexpr int16_t SQ_A8 = 91, SQ_B8 = 92, SQ_C8 = 93, SQ_D8 = 94, SQ_E8 = 95, SQ_F8 = 96,
                  SQ_G8 = 97, SQ_H8 = 98;

// The playing squares lie from a1 to h8; the border columns between them hold OFF_BOARD.
constexpr int16_t FIRST_SQUARE = SQ_A1;
constexpr int16_t LAST_SQUARE = SQ_H8;

// Index of a side in the two-entry tables that are kept per colour (has_castled): Black 0,
// White 1.
constexpr int side_index(int16_t s) { return (s + 1) / 2; }

constexpr int16_t square_of(int file, int rank) {
    return static_cast<int16_t>(10 * (rank + 1) + file);
}
// File (0..9, a = 1) and row (0..11, 2 = rank 1 ... 9 = rank 8) of the squares 0..119, from
// tables: these run in the evaluation's inner loops, where a division would cost more.
struct SquareCoordinates {
    int8_t file[120];
    int8_t row[120];
};
constexpr SquareCoordinates make_square_coordinates() {
    SquareCoordinates c{};
    for (int sq = 0; sq < 120; ++sq) {
        c.file[sq] = static_cast<int8_t>(sq % 10);
        c.row[sq] = static_cast<int8_t>(sq / 10);
    }
    return c;
}
constexpr SquareCoordinates square_coordinates = make_square_coordinates();
constexpr int file_of(int square) { return square_coordinates.file[square]; }
constexpr int row_of(int square) { return square_coordinates.row[square]; }
// The rank 1..8 of a playing square, as square_of takes it.
constexpr int rank_of(int square) { return row_of(square) - 1; }

// ---------------------------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------------------------

// The castling kinds of a move record; the king's squares are its from and to.
enum Castling : int16_t {
    NO_CASTLING = 0,
    KING_SIDE = 1,  // e1-g1, e8-g8
    QUEEN_SIDE = 2, // e1-c1, e8-c8
};

// One move of the shared move list. Seven signed 16-bit fields, in this order.
struct Move {
    int16_t from;      // origin square
    int16_t to;        // destination square (the king's for castling)
    int16_t captured;  // kind taken (1..5), 1 for en passant, 0 for none
    int16_t promotion; // kind the pawn becomes (5, 4, 3, 2), 0 for none
    int16_t castling;  // a Castling kind
    int16_t ep_square; // double push: square passed over; en passant: square of the pawn taken
    int16_t score;     // ordering score; USED_SCORE once the search has tried the move
};

// A (from, to) pair as kept by the killer and principal-variation tables.
struct SquarePair {
    int16_t from;
    int16_t to;
};

struct PieceMoves {
    int16_t first;  // first index into direction_offsets
    int16_t last;   // last index into direction_offsets
    int16_t slides; // 1: repeat the step until blocked
};

// ---------------------------------------------------------------------------------------------
// Constant tables, laid out one rank a row with the border visible (rank 1 at the top).
// ---------------------------------------------------------------------------------------------

// clang-format off
constexpr int16_t initial_board[120] = {
    100, 100, 100, 100, 100, 100, 100, 100, 100, 100,
    100, 100, 100, 100, 100, 100, 100, 100, 100, 100,
    100,   2,   4,   3,   5,   6,   3,   4,   2, 100,  // rank 1
    100,   1,   1,   1,   1,   1,   1,   1,   1, 100,  // rank 2
    100,   0,   0,   0,   0,   0,   0,   0,   0, 100,
    100,   0,   0,   0,   0,   0,   0,   0,   0, 100,
    100,   0,   0,   0,   0,   0,   0,   0,   0, 100,
    100,   0,   0,   0,   0,   0,   0,   0,   0, 100,
    100,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1, 100,  // rank 7
    100,  -2,  -4,  -3,  -5,  -6,  -3,  -4,  -2, 100,  // rank 8
    100, 100, 100, 100, 100, 100, 100, 100, 100, 100,
    100, 100, 100, 100, 100, 100, 100, 100, 100, 100,
};

// 0..3 diagonals, 4..7 orthogonals, 8..15 knight jumps.
constexpr int16_t direction_offsets[16] = {
    -9, -11, 9, 11,
    -1, 10, 1, -10,
    19, 21, 12, -8, -19, -21, -12, 8,
};

constexpr PieceMoves piece_moves[7] = {
    {0, 0, 0},   // none
    {-1, -1, 0}, // pawn: handled by its own rules
    {4, 7, 1},   // rook
    {0, 3, 1},   // bishop
    {8, 15, 0},  // knight
    {0, 7, 1},   // queen
    {0, 7, 0},   // king
};

constexpr int16_t piece_value[7] = {0, 100, 500, 350, 325, 900, 0};
// nonpawn_material of the starting position: two rooks, bishops and knights and a queen a side.
constexpr int16_t START_NONPAWN_MATERIAL =
    2 * (2 * piece_value[ROOK] + 2 * piece_value[BISHOP] + 2 * piece_value[KNIGHT] +
         piece_value[QUEEN]);
static_assert(START_NONPAWN_MATERIAL == 6500);

// Square values by index 0..98; the last row stops at h8.
constexpr int16_t centre_table[99] = {
    0,  0,  0,  0,  0,  0,  0,  0,  0, 0,
    0,  0,  0,  0,  0,  0,  0,  0,  0, 0,
    0,  4,  0,  8, 12, 12,  8,  0,  4, 0,  // rank 1
    0,  4,  8, 12, 16, 16, 12,  8,  4, 0,  // rank 2
    0,  8, 12, 16, 20, 20, 16, 12,  8, 0,  // rank 3
    0, 12, 16, 20, 24, 24, 20, 16, 12, 0,  // rank 4
    0, 12, 16, 20, 24, 24, 20, 16, 12, 0,  // rank 5
    0,  8, 12, 16, 20, 20, 16, 12,  8, 0,  // rank 6
    0,  4,  8, 12, 16, 16, 12,  8,  4, 0,  // rank 7
    0,  4,  0,  8, 12, 12,  8,  0,  4,     // rank 8
};
// clang-format on

// ---------------------------------------------------------------------------------------------
// Piece sets: the pieces by code, as sets of squares, what the generator and the evaluation walk
// instead of the board.
// ---------------------------------------------------------------------------------------------

// One bit per playing square, bit 8 x (rank - 1) + (file - 1): the lowest bit first is the
// lowest square index first, so walking a set visits its squares in board order. Border
// squares have no bit (-1).
using SquareSet = uint64_t;

// clang-format off
constexpr int8_t bit_of_square[120] = {
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1,  0,  1,  2,  3,  4,  5,  6,  7, -1,  // rank 1
    -1,  8,  9, 10, 11, 12, 13, 14, 15, -1,  // rank 2
    -1, 16, 17, 18, 19, 20, 21, 22, 23, -1,
    -1, 24, 25, 26, 27, 28, 29, 30, 31, -1,
    -1, 32, 33, 34, 35, 36, 37, 38, 39, -1,
    -1, 40, 41, 42, 43, 44, 45, 46, 47, -1,
    -1, 48, 49, 50, 51, 52, 53, 54, 55, -1,  // rank 7
    -1, 56, 57, 58, 59, 60, 61, 62, 63, -1,  // rank 8
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
};

constexpr int16_t square_of_bit[64] = {
    21, 22, 23, 24, 25, 26, 27, 28,
    31, 32, 33, 34, 35, 36, 37, 38,
    41, 42, 43, 44, 45, 46, 47, 48,
    51, 52, 53, 54, 55, 56, 57, 58,
    61, 62, 63, 64, 65, 66, 67, 68,
    71, 72, 73, 74, 75, 76, 77, 78,
    81, 82, 83, 84, 85, 86, 87, 88,
    91, 92, 93, 94, 95, 96, 97, 98,
};
// clang-format on

constexpr SquareSet square_bit(int square) { return SquareSet{1} << bit_of_square[square]; }
// The lowest square of a set that is not empty.
constexpr int16_t first_square(SquareSet set) { return square_of_bit[std::countr_zero(set)]; }
constexpr bool more_than_one(SquareSet set) { return (set & (set - 1)) != 0; }

// ---------------------------------------------------------------------------------------------
// The game state
// ---------------------------------------------------------------------------------------------

// Everything the game keeps between and during its moves, in one record, so that saving and
// putting back the whole state is one assignment (`const GameState saved = state;` ...
// `state = saved;`). About 40 KB: a copy belongs in static storage rather than on a small stack.
struct GameState {
    // The position.
    int16_t board[120];    // the working position; border squares hold OFF_BOARD
    int16_t side;          // side to move: +1 White, -1 Black
    int16_t white_king_sq; // square of the white king
    int16_t black_king_sq; // square of the black king

    // Castling information: touch_count[sq] counts the moves currently made whose origin or
    // destination is sq; a zero count on a king or rook home square keeps that castling right.
    int16_t touch_count[120];
    int16_t has_castled[2]; // [side_index(s)]: 1 while a castling move of s is made

    // The pieces by code, kept by make and unmake; collect_pieces rebuilds them after the board
    // has been written any other way (a new game, a loaded or edited position).
    SquareSet piece_set[13]; // squares of each piece code -6..6, at piece_set[code + 6]
    SquareSet colour_set[2]; // [side_index(s)]: squares of all pieces of side s

    // Ply and per-ply state: entry p describes the position reached at ply p; make writes entry
    // ply + 1 from entry ply, so unmake only pops.
    int16_t ply; // moves made since the root, 0 at the root
    // The material sums are wider than a score: 62 queens, as many as the editor lets a board
    // hold beside the kings, are 55,800, and the sums must not wrap for such a position.
    int32_t material[MAX_PLY + 1];         // balance from the side to move's view
    int32_t nonpawn_material[MAX_PLY + 1]; // value of all rooks, bishops, knights, queens
    int16_t ep_target[MAX_PLY + 1];        // en-passant capture square, 0 for none
    int16_t last_to[MAX_PLY + 1];          // destination of the move that led here
    int16_t mobility[MAX_PLY + 1];         // centre sum of the last generation's B/R moves
    // first_move[p] is the first record of ply p, first_move[p + 1] one past its last. One entry
    // beyond the per-ply range, so a generation at the deepest ply would still have its end
    // slot.
    int16_t first_move[MAX_PLY + 2];

    // The search's learning tables: zero at start, never cleared.
    SquarePair killer_moves[MAX_PLY + 1][2];       // [ply][0] first, [ply][1] second killer
    SquarePair pv_table[MAX_PLY + 1][MAX_PLY + 1]; // triangular PV; from 0 ends a line

    // The move list.
    Move move_list[MOVE_LIST_SIZE];
    int16_t move_count; // index the next record is written at
    int16_t last_move;  // record most recently made by make_move

    // Settings.
    int16_t search_depth; // nominal depth setting, 1..10
    int16_t two_player;   // 1: the computer does not answer moves
};

// The one instance.
extern GameState state;

// Its fields by their own names, as the game logic reads and writes them: each name is bound at
// compile time to the field of the one instance, so it costs exactly what a plain global does.
inline constexpr auto& board = state.board;
inline constexpr auto& side = state.side;
inline constexpr auto& white_king_sq = state.white_king_sq;
inline constexpr auto& black_king_sq = state.black_king_sq;
inline constexpr auto& touch_count = state.touch_count;
inline constexpr auto& has_castled = state.has_castled;
inline constexpr auto& piece_set = state.piece_set;
inline constexpr auto& colour_set = state.colour_set;
inline constexpr auto& ply = state.ply;
inline constexpr auto& material = state.material;
inline constexpr auto& nonpawn_material = state.nonpawn_material;
inline constexpr auto& ep_target = state.ep_target;
inline constexpr auto& last_to = state.last_to;
inline constexpr auto& mobility = state.mobility;
inline constexpr auto& first_move = state.first_move;
inline constexpr auto& killer_moves = state.killer_moves;
inline constexpr auto& pv_table = state.pv_table;
inline constexpr auto& move_list = state.move_list;
inline constexpr auto& move_count = state.move_count;
inline constexpr auto& last_move = state.last_move;
inline constexpr auto& search_depth = state.search_depth;
inline constexpr auto& two_player = state.two_player;

constexpr int piece_index(int16_t piece) { return piece + 6; }
// The colour_set entry of a piece, the side_index of its colour.
constexpr int colour_index(int16_t piece) { return piece > 0 ? 1 : 0; }
inline SquareSet pieces_of(int16_t piece) { return piece_set[piece_index(piece)]; }

// Rebuilds piece_set and colour_set from board.
void collect_pieces();

// ---------------------------------------------------------------------------------------------
// Operations
// ---------------------------------------------------------------------------------------------

// Sets up the starting position and the state a game begins with. Leaves the move list, the
// killer and PV tables and two_player alone.
void new_game();

// Zeroes all that searches leave behind for the next one, as it is when the program starts:
// the move list, the killer and PV tables and the per-ply entries (the search's own counters
// start afresh with every search).
// Followed by new_game, the next search is exactly that of a freshly started program.
void forget_searches();

// Makes the position on the board the new root when a move is still pending (ply 1).
void commit_last_move();

// For a position set up from outside (the editor, a FEN): every piece counts as moved except
// kings and rooks on their home squares, so all four castlings stand until a corner is marked.
void reset_castling_counters();

// Recounts material[0] (from White's view: negate it for Black to move) and nonpawn_material[0]
// from the board.
void count_material();

// Whether target may be the en-passant square of a position on squares with `mover` to move:
// empty, the opponent's pawn right in front of it as after a double step, and the square that
// pawn started from empty. The generator trusts ep_target to be such a square.
bool en_passant_possible(const int16_t* squares, int16_t target, int16_t mover);
