// The static evaluation: material balance plus a positional sum built square by square, in
// hundredths of a pawn from the side to move's view. It also rejects positions reached by an
// illegal move (the side to move could take the king) and records whether the side to move is
// in check, which is what lets the search work with pseudo-legal moves.
//
// It runs at every node of the search, so it does not scan the board: it walks the sets of
// squares that make and unmake keep for each piece code, and sums the terms piece kind by piece
// kind. Every term is a plain sum, so the order of the visits does not matter.
#include "search/evaluate.h"
#include "search/evaluate_internals.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "position/attack.h"
#include "position/state.h"
#include "search/score.h"

namespace {

// ---------------------------------------------------------------------------------------------
// The weights, in hundredths of a pawn, each term from its piece's own side's view. `a` is a
// pawn's advance (3 on its second rank ... 8 on its seventh); a weight "per advance" is taken
// that many times. The phase is the non-pawn material of both sides (nonpawn_material).
// ---------------------------------------------------------------------------------------------

// The game phase.
constexpr int MIDDLEGAME = 2700; // the middlegame terms hold from this much non-pawn material on
constexpr int DEVELOPED = 4;     // a side with this many minors moved (or castled) is developed
constexpr int LAZY_PHASE = 700;  // above this much the evaluation may stop at the material,
constexpr int LAZY_MARGIN = 350; // when it lies this far outside the caller's window
constexpr int MOBILITY_DIVISOR = 16; // the mobility the last move gained counts 1 / this

// The king.
constexpr int UNCASTLED_PENALTY = 35; // middlegame: not castled, the king or both rooks moved
constexpr int KING_CENTRE_WEIGHT = 4; // middlegame: charged per centre_table value of its square
constexpr int SHELTER_NEAR_PAWN = 15; // an own pawn one rank ahead on the king's three files
constexpr int SHELTER_FAR_PAWN = 6;   // an own pawn two ranks ahead there
constexpr int OPEN_FILE_BY_KING = 12; // an enemy rook's file without enemy pawns there
constexpr int OPPOSITION = 10;        // endgame: charged to the side to move in opposition
constexpr int BARE_OPPOSITION = 30;   // the same with no pieces but kings and pawns

// Rooks, bishops, knights, queens.
constexpr int ROOK_CENTRE_FILE = 4;      // a rook on the c, d or e file
constexpr int ROOK_HALF_OPEN_FILE = 8;   // a rook on a file without enemy pawns
constexpr int ROOK_OPEN_FILE = 5;        // more on a file without own pawns too
constexpr int ROOK_ON_FAR_RANKS = 10;    // rooks on the two ranks nearest the enemy, its king there
constexpr int ROOKS_ON_FAR_RANKS = 25;   // more for two or more
constexpr int BISHOP_BLOCKING_PAWN = 20; // on d3 or e3 (d6, e6) before its own pawn at home
constexpr int BISHOP_PAIR = 15;
constexpr int KNIGHT_CENTRE_DIVISOR = 2; // a knight gets its square's centre_table value by this
constexpr int QUEEN_KING_DISTANCE = 2;   // developed: charged per rank-plus-file step to the king
constexpr int EARLY_QUEEN_PENALTY = 15;  // not developed: a queen off its home rank

// Pawns.
constexpr int PAWN_ENDGAME_ADVANCE = 4;        // per advance: the base of a pawn in the endgame
constexpr int EARLY_WING_ADVANCE = 5;          // a wing pawn advanced this far is early ...
constexpr int EARLY_WING_ADVANCE_PENALTY = 15; // ... while the development is short
constexpr int ISOLATED_PAWN = 12;              // no own pawn on either file beside it
constexpr int ISOLATED_DOUBLED_PAWN = 12;      // more when it is doubled too
constexpr int DOUBLED_PAWN = 15;
constexpr int SUPPORTED_PAWN = 1; // per advance: defended or beside an own pawn
constexpr int BACKWARD_PAWN = 10;
constexpr int BACKWARD_UNDER_ROOK_PENALTY = 8; // more when an enemy rook stands on its file
constexpr int PASSED_MIDDLEGAME = 8;           // per advance
constexpr int PASSED_MIDDLEGAME_SUPPORTED = 2; // per advance, more
constexpr int PASSED_ENDGAME = 16;             // per advance
constexpr int PASSED_ENDGAME_SUPPORTED = 4;    // per advance, more
constexpr int PASSED_OWN_ROOK_ON_FILE = 2;     // endgame, per advance: an own rook on its file
constexpr int PASSED_ENEMY_ROOK_ON_FILE = 2;   // endgame, per advance: an enemy rook there
constexpr int PASSED_NO_PIECES = 8;            // per advance: no pieces at all are left
constexpr int PASSED_BLOCKED = 4;              // per advance: a black piece on its front square

// clang-format off
// Pawn values by index 0..88 (a pawn never stands on rank 8); the last row stops at h7.
constexpr int16_t white_pawn_table[89] = {
    0,  0,  0,  0,  0,  0,  0,  0,  0, 0,
    0,  0,  0,  0,  0,  0,  0,  0,  0, 0,
    0,  0,  0,  0,  0,  0,  0,  0,  0, 0,  // rank 1
    0,  4,  4,  0,  0,  0,  6,  6,  6, 0,  // rank 2
    0,  6,  6,  8,  8,  8,  4,  6,  6, 0,  // rank 3
    0,  8,  8, 16, 22, 22,  4,  4,  4, 0,  // rank 4
    0, 10, 10, 20, 26, 26, 10, 10, 10, 0,  // rank 5
    0, 12, 12, 22, 28, 28, 14, 14, 14, 0,  // rank 6
    0, 18, 18, 28, 32, 32, 20, 20, 20,     // rank 7
};

constexpr int16_t black_pawn_table[89] = {
    0,  0,  0,  0,  0,  0,  0,  0,  0, 0,
    0,  0,  0,  0,  0,  0,  0,  0,  0, 0,
    0,  0,  0,  0,  0,  0,  0,  0,  0, 0,  // rank 1
    0, 18, 18, 28, 32, 32, 20, 20, 20, 0,  // rank 2
    0, 12, 12, 22, 28, 28, 14, 14, 14, 0,  // rank 3
    0, 10, 10, 20, 26, 26, 10, 10, 10, 0,  // rank 4
    0,  8,  8, 16, 22, 22,  4,  4,  4, 0,  // rank 5
    0,  6,  6,  8,  8,  8,  4,  6,  6, 0,  // rank 6
    0,  4,  4,  0,  0,  0,  6,  6,  6,     // rank 7
};
// clang-format on

constexpr int WHITE_ENTRY = 0; // entry of White's pieces in the pawn-structure tables
constexpr int BLACK_ENTRY = 1; // entry of Black's pieces

// A set of files: bit f for file f (1 = a ... 8 = h). Bits 0 and 9 stay clear, so the file
// beside the a-file and the one beside the h-file always read as empty.
using FileSet = int;

constexpr bool on_file(FileSet files, int f) { return ((files >> f) & 1) != 0; }

// Filled from the piece sets by count_pawns (on a pawn-structure cache miss, and by the
// pawn-by-pawn evaluation) and count_rooks (at every full evaluation); with the cache, the
// pawn files of a structure seen before are taken from its entry instead.
FileSet pawn_files[2];    // files with a pawn of the colour
FileSet doubled_files[2]; // files with more than one pawn of the colour
FileSet rook_files[2];    // files with a rook of the colour
// The squares the colour's pawns attack, and those two of its pawns attack.
SquareSet pawn_cover[2];
SquareSet pawn_cover_twice[2];

constexpr SquareSet FILE_A_SQUARES = 0x0101010101010101;
constexpr SquareSet FILE_H_SQUARES = FILE_A_SQUARES << 7;
constexpr SquareSet file_squares(int f) { return FILE_A_SQUARES << (f - 1); }

// The files on which a set has a square, and those on which it has two or more: the set folded
// in halves until one rank is left, a square in both halves of a fold counting twice.
FileSet files_of(SquareSet set) {
    set |= set >> 32;
    set |= set >> 16;
    set |= set >> 8;
    return static_cast<FileSet>(set & 0xFF) << 1;
}

FileSet files_with_two(SquareSet set) {
    SquareSet twice = 0;
    for (int width = 32; width >= 8; width /= 2) {
        const SquareSet upper = set >> width;
        twice |= (twice >> width) | (set & upper);
        set |= upper;
    }
    return static_cast<FileSet>(twice & 0xFF) << 1;
}

// How many pawns of the colour (entry) attack the square of a one-square set, and whether any
// attacks a square of a set.
int pawn_attack_count(int entry, SquareSet square) {
    return ((pawn_cover[entry] & square) != 0) + ((pawn_cover_twice[entry] & square) != 0);
}

bool pawn_attacked(int entry, SquareSet squares) { return (pawn_cover[entry] & squares) != 0; }

// Calls visit(square) for every square of a set, in board order.
template <typename Visit>
void for_each_square(SquareSet set, Visit visit) {
    for (; set != 0; set &= set - 1) visit(first_square(set));
}

// Pawn captures go one rank forward and one file aside; the files masked off first are those
// from which that side step would leave the board.
void count_pawns() {
    const SquareSet white = pieces_of(PAWN);
    const SquareSet black = pieces_of(-PAWN);
    const SquareSet white_left = (white & ~FILE_A_SQUARES) << 7;
    const SquareSet white_right = (white & ~FILE_H_SQUARES) << 9;
    const SquareSet black_left = (black & ~FILE_A_SQUARES) >> 9;
    const SquareSet black_right = (black & ~FILE_H_SQUARES) >> 7;
    pawn_cover[WHITE_ENTRY] = white_left | white_right;
    pawn_cover_twice[WHITE_ENTRY] = white_left & white_right;
    pawn_cover[BLACK_ENTRY] = black_left | black_right;
    pawn_cover_twice[BLACK_ENTRY] = black_left & black_right;
    pawn_files[WHITE_ENTRY] = files_of(white);
    pawn_files[BLACK_ENTRY] = files_of(black);
    doubled_files[WHITE_ENTRY] = files_with_two(white);
    doubled_files[BLACK_ENTRY] = files_with_two(black);
}

void count_rooks() {
    rook_files[WHITE_ENTRY] = files_of(pieces_of(ROOK));
    rook_files[BLACK_ENTRY] = files_of(pieces_of(-ROOK));
}

int development_count(int castled, int16_t sq1, int16_t sq2, int16_t sq3, int16_t sq4) {
    return castled + (touch_count[sq1] > 0) + (touch_count[sq2] > 0) + (touch_count[sq3] > 0) +
           (touch_count[sq4] > 0);
}

// Rank-plus-file distance between two squares.
int distance(int a, int b) {
    return std::abs(row_of(a) - row_of(b)) + std::abs(file_of(a) - file_of(b));
}

// What the terms below need to know of a colour, for both colours in one form: every term is
// written from the piece's own side's view, and the caller subtracts Black's.
template <int16_t COLOUR>
struct Colour {
    static constexpr bool WHITE = COLOUR == WHITE_SIDE;
    static constexpr int own = WHITE ? WHITE_ENTRY : BLACK_ENTRY;
    static constexpr int enemy = WHITE ? BLACK_ENTRY : WHITE_ENTRY;
    static constexpr int forward = WHITE ? 10 : -10; // one rank towards the enemy
    static constexpr int16_t king_home = WHITE ? SQ_E1 : SQ_E8;
    static constexpr int16_t rook_h = WHITE ? SQ_H1 : SQ_H8;
    static constexpr int16_t rook_a = WHITE ? SQ_A1 : SQ_A8;
    // The two ranks nearest the enemy (7 and 8 for White), as squares and as a test.
    static constexpr SquareSet far_ranks = WHITE ? ~SquareSet{0} << 48 : SquareSet{0xFFFF};
    static constexpr bool on_own_two_ranks(int sq) { return WHITE ? sq <= 38 : sq >= 81; }
    static constexpr bool on_own_home_rank(int sq) { return WHITE ? sq <= 28 : sq >= 91; }
    static constexpr int16_t piece(int16_t kind) { return static_cast<int16_t>(kind * COLOUR); }
    static int enemy_king_sq() { return WHITE ? black_king_sq : white_king_sq; }
};

template <int16_t COLOUR>
bool lost_castling() {
    using C = Colour<COLOUR>;
    if (has_castled[side_index(COLOUR)] != 0) return false;
    return touch_count[C::king_home] > 0 ||
           (touch_count[C::rook_h] > 0 && touch_count[C::rook_a] > 0);
}

// Middlegame king term: castling, staying off the centre, and the shelter of the three files
// around the king (own pawns one or two ranks ahead, no open file for enemy rooks).
template <int16_t COLOUR>
int king_middlegame(int sq) {
    using C = Colour<COLOUR>;
    int term = 0;
    if (lost_castling<COLOUR>()) term -= UNCASTLED_PENALTY;
    term -= KING_CENTRE_WEIGHT * centre_table[sq];
    const int f = file_of(sq);
    const FileSet open_to_rooks = rook_files[C::enemy] & ~pawn_files[C::enemy];
    for (int k = -1; k <= 1; ++k) {
        if (board[sq + C::forward + k] == C::piece(PAWN)) term += SHELTER_NEAR_PAWN;
        if (board[sq + 2 * C::forward + k] == C::piece(PAWN)) term += SHELTER_FAR_PAWN;
        if (on_file(open_to_rooks, f + k)) term -= OPEN_FILE_BY_KING;
    }
    return term;
}

// A rook's file term: a bonus on the central files c, d, e, more on a file without enemy pawns,
// and more still on a fully open one.
template <int16_t COLOUR>
int rook_file_term(int f) {
    using C = Colour<COLOUR>;
    int term = 0;
    if (f >= 3 && f <= 5) term += ROOK_CENTRE_FILE;
    if (!on_file(pawn_files[C::enemy], f)) {
        term += ROOK_HALF_OPEN_FILE;
        if (!on_file(pawn_files[C::own], f)) term += ROOK_OPEN_FILE;
    }
    return term;
}

// The files a, b, f, g and h, where an early pawn advance weakens the position.
constexpr FileSet WING_FILES = 1 << 1 | 1 << 2 | 1 << 6 | 1 << 7 | 1 << 8;

bool early_wing_advance(int f, int a) { return a >= EARLY_WING_ADVANCE && on_file(WING_FILES, f); }

// The base of a pawn's term by the phase: in the endgame by its advance; in the middlegame its
// square's table value, less a charge for a wing pawn pushed early, while the development is
// short.
template <int16_t COLOUR>
int pawn_base(int sq, int f, int a, int n, int development) {
    using C = Colour<COLOUR>;
    const int16_t* const pawn_table = C::WHITE ? white_pawn_table : black_pawn_table;
    if (n <= MIDDLEGAME) return PAWN_ENDGAME_ADVANCE * a;
    int v = pawn_table[sq];
    if (development < DEVELOPED && early_wing_advance(f, a)) v -= EARLY_WING_ADVANCE_PENALTY;
    return v;
}

// What a pawn's term owes to the pawns alone, the two colours' sets of them: the isolated,
// doubled, supported and backward terms, and whether it is backward or passed. The rest of
// the term also reads the phase, the development, the rooks and the front square: pawn_value
// adds it pawn by pawn, the pawn-structure cache below for all of a colour's pawns at once.
// Reads the tables count_pawns fills.
struct PawnShape {
    int value = 0;
    bool supported = false;     // an own pawn defends it or stands beside it
    bool backward = false;      // no further terms but the enemy rook's on its file
    bool passed = false;        // the passed-pawn bonus follows
    bool front_covered = false; // an own pawn covers its front square
};

template <int16_t COLOUR>
PawnShape pawn_shape(SquareSet here, int f, int a) {
    using C = Colour<COLOUR>;
    PawnShape shape;
    const SquareSet ahead = C::WHITE ? here << 8 : here >> 8; // the front square
    const bool defended = pawn_attacked(C::own, here);
    shape.supported = pawn_attacked(C::own, here | ahead);
    shape.front_covered = pawn_attacked(C::own, ahead);

    const bool doubled = on_file(doubled_files[C::own], f);
    const FileSet neighbours = 1 << (f - 1) | 1 << (f + 1);
    if ((pawn_files[C::own] & neighbours) == 0) {
        shape.value -= ISOLATED_PAWN;
        if (doubled) shape.value -= ISOLATED_DOUBLED_PAWN;
    }
    if (doubled) shape.value -= DOUBLED_PAWN;
    if (shape.supported) shape.value += SUPPORTED_PAWN * a;

    if (on_file(pawn_files[C::enemy], f)) return shape;

    if (!defended && pawn_attack_count(C::own, ahead) < pawn_attack_count(C::enemy, ahead)) {
        shape.value -= BACKWARD_PAWN;
        shape.backward = true;
        return shape;
    }

    // Passed unless an enemy pawn covers a square of its way up to its sixth rank: from its
    // own square on, short of the enemy's second rank.
    const SquareSet way =
        C::WHITE ? -here & ~(~SquareSet{0} << 48) : (here | (here - 1)) & (~SquareSet{0} << 16);
    shape.passed = !pawn_attacked(C::enemy, way & file_squares(f));
    return shape;
}

// The bonus of a passed pawn from the pawns alone, in the middlegame (from MIDDLEGAME on) and
// in the endgame (below it), where passed_endgame_extras adds what the pieces give.
int passed_middlegame_bonus(int a, bool supported) {
    return PASSED_MIDDLEGAME * a + (supported ? PASSED_MIDDLEGAME_SUPPORTED * a : 0);
}
int passed_endgame_bonus(int a, bool supported) {
    return PASSED_ENDGAME * a + (supported ? PASSED_ENDGAME_SUPPORTED * a : 0);
}

// What the pieces add to a passed pawn's endgame bonus: an own rook on its file, an enemy rook
// on it, no pieces left at all (n = 0), and a black piece on its front square, for either
// colour of pawn, that no own pawn covers.
template <int16_t COLOUR>
int passed_endgame_extras(int sq, int f, int a, int n, bool front_covered) {
    using C = Colour<COLOUR>;
    int v = 0;
    if (on_file(rook_files[C::own], f)) v += PASSED_OWN_ROOK_ON_FILE * a;
    if (on_file(rook_files[C::enemy], f)) v -= PASSED_ENEMY_ROOK_ON_FILE * a;
    if (n == 0) v += PASSED_NO_PIECES * a;
    if (board[sq + C::forward] < 0 && !front_covered) v -= PASSED_BLOCKED * a;
    return v;
}

// The pawn term, from the pawn's own side's view, of the pawn on sq (`here` is its one-square
// set). `a` is the pawn's advance (3 on its second rank ... 8 on its seventh).
template <int16_t COLOUR>
int pawn_value(int sq, SquareSet here, int f, int a, int development) {
    using C = Colour<COLOUR>;
    const int n = nonpawn_material[ply];
    const PawnShape shape = pawn_shape<COLOUR>(here, f, a);
    int v = pawn_base<COLOUR>(sq, f, a, n, development) + shape.value;
    if (shape.backward && on_file(rook_files[C::enemy], f)) v -= BACKWARD_UNDER_ROOK_PENALTY;
    if (!shape.passed) return v;
    if (n >= MIDDLEGAME) return v + passed_middlegame_bonus(a, shape.supported);
    return v + passed_endgame_bonus(a, shape.supported) +
           passed_endgame_extras<COLOUR>(sq, f, a, n, shape.front_covered);
}

// The advance of the pawn on a bit of a set: 3 on its second rank ... 8 on its seventh.
template <int16_t COLOUR>
int advance_of_bit(int bit) {
    const int rank = bit >> 3; // 0 = rank 1
    return Colour<COLOUR>::WHITE ? rank + 2 : 9 - rank;
}

// The pawn terms of one colour, each pawn's computed on its own.
template <int16_t COLOUR>
int pawn_terms(int development) {
    using C = Colour<COLOUR>;
    int s = 0;
    for (SquareSet pawns = pieces_of(C::piece(PAWN)); pawns != 0; pawns &= pawns - 1) {
        const int bit = std::countr_zero(pawns);
        s += pawn_value<COLOUR>(square_of_bit[bit], pawns & -pawns, (bit & 7) + 1,
                                advance_of_bit<COLOUR>(bit), development);
    }
    return s;
}

// ---------------------------------------------------------------------------------------------
// The pawn-structure cache. The pawns change with few moves, so most evaluations meet a pawn
// structure seen before: what the pawn terms owe to the pawns alone is kept per structure,
// keyed on the two exact pawn sets, and summed with the terms that read anything else (the
// phase, the development, the rooks, the front squares of passed pawns) at each evaluation.
// An entry is a function of its key alone, so nothing is ever cleared; a missing structure
// replaces whatever shared its slot. The table is of fixed size: nothing is allocated.
// ---------------------------------------------------------------------------------------------

// One colour's pawns, summed from their shapes.
struct PawnSums {
    SquareSet backward = 0;      // its backward pawns
    SquareSet passed = 0;        // its passed pawns
    SquareSet front_covered = 0; // the passed ones whose front square an own pawn covers
    int shape = 0;               // the shape terms
    int table = 0;               // the middlegame bases before the early wing advances
    int advance = 0;             // the advances, of which the endgame base is four times
    int wing_advances = 0;       // the pawns advanced early on a wing
    int passed_middlegame = 0;   // the passed pawns' middlegame bonus
    int passed_endgame = 0;      // their endgame bonus before the extras
};

// The all-zero entry is that of the structure without pawns (key 0, 0), so the zeroed table
// needs no mark of empty slots.
struct PawnEntry {
    SquareSet white = 0; // the key: White's pawns
    SquareSet black = 0; // and Black's
    FileSet files[2] = {0, 0};
    PawnSums sums[2];
};

// 16384 entries of about 100 bytes: a search to the usual depths meets a few thousand pawn
// structures, and with this many slots few of them push each other out.
constexpr int PAWN_CACHE_BITS = 14;
PawnEntry pawn_cache[1 << PAWN_CACHE_BITS];

// The slot of a structure: the two sets mixed by multiplication, whose top bits depend on
// every bit of both.
int pawn_slot(SquareSet white, SquareSet black) {
    constexpr uint64_t WHITE_MIX = 0x9E3779B97F4A7C15;
    constexpr uint64_t BLACK_MIX = 0xC2B2AE3D27D4EB4F;
    return static_cast<int>((white * WHITE_MIX ^ black * BLACK_MIX) >> (64 - PAWN_CACHE_BITS));
}

template <int16_t COLOUR>
PawnSums sum_pawns() {
    using C = Colour<COLOUR>;
    const int16_t* const pawn_table = C::WHITE ? white_pawn_table : black_pawn_table;
    PawnSums sums;
    for (SquareSet pawns = pieces_of(C::piece(PAWN)); pawns != 0; pawns &= pawns - 1) {
        const int bit = std::countr_zero(pawns);
        const SquareSet here = pawns & -pawns;
        const int f = (bit & 7) + 1;
        const int a = advance_of_bit<COLOUR>(bit);
        const PawnShape shape = pawn_shape<COLOUR>(here, f, a);
        sums.shape += shape.value;
        sums.table += pawn_table[square_of_bit[bit]];
        sums.advance += a;
        sums.wing_advances += early_wing_advance(f, a);
        if (shape.backward) sums.backward |= here;
        if (!shape.passed) continue;
        sums.passed |= here;
        if (shape.front_covered) sums.front_covered |= here;
        sums.passed_middlegame += passed_middlegame_bonus(a, shape.supported);
        sums.passed_endgame += passed_endgame_bonus(a, shape.supported);
    }
    return sums;
}

const PawnEntry& pawn_entry() {
    const SquareSet white = pieces_of(PAWN);
    const SquareSet black = pieces_of(-PAWN);
    PawnEntry& entry = pawn_cache[pawn_slot(white, black)];
    if (entry.white == white && entry.black == black) return entry;
    count_pawns();
    entry.white = white;
    entry.black = black;
    entry.files[WHITE_ENTRY] = pawn_files[WHITE_ENTRY];
    entry.files[BLACK_ENTRY] = pawn_files[BLACK_ENTRY];
    entry.sums[WHITE_ENTRY] = sum_pawns<WHITE_SIDE>();
    entry.sums[BLACK_ENTRY] = sum_pawns<BLACK_SIDE>();
    return entry;
}

// The squares of a set of files.
SquareSet squares_on(FileSet files) {
    return static_cast<SquareSet>((files >> 1) & 0xFF) * FILE_A_SQUARES;
}

// The pawn terms of one colour from its cached sums: pawn_terms, term by term, summed.
template <int16_t COLOUR>
int cached_pawn_terms(const PawnSums& p, int development, int n) {
    using C = Colour<COLOUR>;
    int v = p.shape;
    if (n <= MIDDLEGAME) {
        v += PAWN_ENDGAME_ADVANCE * p.advance;
    } else {
        v += p.table;
        if (development < DEVELOPED) v -= EARLY_WING_ADVANCE_PENALTY * p.wing_advances;
    }
    // Seldom any: the count is costly without a processor instruction for it.
    const SquareSet under_rooks = p.backward & squares_on(rook_files[C::enemy]);
    if (under_rooks != 0) v -= BACKWARD_UNDER_ROOK_PENALTY * std::popcount(under_rooks);
    if (p.passed == 0) return v;
    if (n >= MIDDLEGAME) return v + p.passed_middlegame;
    v += p.passed_endgame;
    for (SquareSet passed = p.passed; passed != 0; passed &= passed - 1) {
        const int bit = std::countr_zero(passed);
        v += passed_endgame_extras<COLOUR>(square_of_bit[bit], (bit & 7) + 1,
                                           advance_of_bit<COLOUR>(bit), n,
                                           (p.front_covered & passed & -passed) != 0);
    }
    return v;
}

// The terms of all pieces of one colour but its pawns and the endgame opposition, from that
// colour's view: rooks on their files and near the enemy king, the blocking bishop and the bishop
// pair, centralised knights, the early or the attacking queen, and the king.
template <int16_t COLOUR>
int colour_terms(int development, int n) {
    using C = Colour<COLOUR>;
    int s = 0;
    const SquareSet rooks = pieces_of(C::piece(ROOK));
    for_each_square(rooks, [&](int sq) { s += rook_file_term<COLOUR>(file_of(sq)); });
    const SquareSet rooks_far = rooks & C::far_ranks;
    if (rooks_far != 0 &&
        Colour<static_cast<int16_t>(-COLOUR)>::on_own_two_ranks(C::enemy_king_sq())) {
        s += ROOK_ON_FAR_RANKS;
        if (more_than_one(rooks_far)) s += ROOKS_ON_FAR_RANKS;
    }

    // A bishop on d3 or e3 (d6 or e6 for Black) in front of its own pawn still at home.
    const SquareSet bishops = pieces_of(C::piece(BISHOP));
    for_each_square(bishops, [&](int sq) {
        const bool third_rank = C::WHITE ? sq == 44 || sq == 45 : sq == 74 || sq == 75;
        if (third_rank && board[sq - C::forward] == C::piece(PAWN)) s -= BISHOP_BLOCKING_PAWN;
    });
    if (more_than_one(bishops)) s += BISHOP_PAIR;

    for_each_square(pieces_of(C::piece(KNIGHT)),
                    [&](int sq) { s += centre_table[sq] / KNIGHT_CENTRE_DIVISOR; });

    // An early queen sortie (off the home rank) is charged; once developed, the queen seeks the
    // enemy king.
    for_each_square(pieces_of(C::piece(QUEEN)), [&](int sq) {
        if (development >= DEVELOPED) {
            s -= QUEEN_KING_DISTANCE * distance(sq, C::enemy_king_sq());
        } else if (!C::on_own_home_rank(sq)) {
            s -= EARLY_QUEEN_PENALTY;
        }
    });

    for_each_square(pieces_of(C::piece(KING)), [&](int sq) {
        s += n >= MIDDLEGAME ? king_middlegame<COLOUR>(sq) : centre_table[sq];
    });
    return s;
}

// In the endgame the opposition counts against the side that has to move: the kings on one file
// with one rank between them, or on one rank with one file between them.
int opposition(int n, int16_t side_to_move) {
    int s = 0;
    for_each_square(pieces_of(KING), [&](int sq) {
        const int gap = std::abs(sq - black_king_sq);
        if (gap == 20 || gap == 2) {
            const int d = n == 0 ? BARE_OPPOSITION : OPPOSITION;
            s += side_to_move == WHITE_SIDE ? -d : d;
        }
    });
    return s;
}

// Both kings covered, whatever the side to move: no pawns, and at most one minor piece, two
// knights, or two minor pieces with less than a pawn between the sides.
bool insufficient_material(bool pawns, int n, int m) {
    if (pawns) return false;
    constexpr int ONE_MINOR = piece_value[BISHOP];
    constexpr int TWO_KNIGHTS = 2 * piece_value[KNIGHT];
    constexpr int TWO_MINORS = 2 * piece_value[BISHOP];
    return n <= ONE_MINOR || n == TWO_KNIGHTS ||
           (std::abs(m) < piece_value[PAWN] && n <= TWO_MINORS);
}

// A score is kept below the values that mean a mate or a king capture. Only a position set up
// with more material than a game can have (three dozen queens) comes near them: unbounded, its
// value would be taken for a mate.
int16_t below_mates(int score) {
    return static_cast<int16_t>(std::clamp(score, -int{EVAL_LIMIT}, int{EVAL_LIMIT}));
}

// The value of a position in which the side to move cannot take the king. The positional sum S
// is built from White's view and turned to the side to move's at the end. The lazy exit skips it
// when the material alone lies far outside the caller's window. With CACHED the pawn terms come
// from the pawn-structure cache, else pawn by pawn.
template <bool CACHED>
int16_t position_value(int16_t alpha, int16_t beta, int16_t to_move) {
    const int n = nonpawn_material[ply];
    const int m = material[ply];
    if (n > LAZY_PHASE && (m < alpha - LAZY_MARGIN || m > beta + LAZY_MARGIN))
        return below_mates(m);

    const bool pawns = (pieces_of(PAWN) | pieces_of(-PAWN)) != 0;
    if (insufficient_material(pawns, n, m)) return 0;

    const int dw =
        development_count(has_castled[side_index(WHITE_SIDE)], SQ_B1, SQ_C1, SQ_F1, SQ_G1);
    const int db =
        development_count(has_castled[side_index(BLACK_SIDE)], SQ_B8, SQ_C8, SQ_F8, SQ_G8);
    int s;
    if (CACHED) {
        const PawnEntry& entry = pawn_entry();
        pawn_files[WHITE_ENTRY] = entry.files[WHITE_ENTRY];
        pawn_files[BLACK_ENTRY] = entry.files[BLACK_ENTRY];
        count_rooks();
        s = cached_pawn_terms<WHITE_SIDE>(entry.sums[WHITE_ENTRY], dw, n) -
            cached_pawn_terms<BLACK_SIDE>(entry.sums[BLACK_ENTRY], db, n);
    } else {
        count_pawns_and_rooks();
        s = pawn_terms<WHITE_SIDE>(dw) - pawn_terms<BLACK_SIDE>(db);
    }
    s += colour_terms<WHITE_SIDE>(dw, n) - colour_terms<BLACK_SIDE>(db, n);
    if (n < MIDDLEGAME) s += opposition(n, to_move);

    if (to_move == BLACK_SIDE) s = -s;
    // Mobility gained by the move that led here; the root has no such move.
    if (ply >= 1) s -= (mobility[ply] - mobility[ply - 1]) / MOBILITY_DIVISOR;
    return below_mates(m + s);
}

template <bool CACHED>
int16_t evaluate_position(int16_t alpha, int16_t beta, int16_t to_move) {
    if (to_move == WHITE_SIDE) {
        if (is_attacked(black_king_sq, WHITE_SIDE) != 0) return king_capture_score(ply);
        in_check = is_attacked(white_king_sq, BLACK_SIDE);
    } else {
        if (is_attacked(white_king_sq, BLACK_SIDE) != 0) return king_capture_score(ply);
        in_check = is_attacked(black_king_sq, WHITE_SIDE);
    }
    return position_value<CACHED>(alpha, beta, to_move);
}

} // namespace

void count_pawns_and_rooks() {
    count_pawns();
    count_rooks();
}

int16_t white_pawn_value(int16_t square, int16_t row, int16_t file, int16_t development) {
    return static_cast<int16_t>(
        pawn_value<WHITE_SIDE>(square, square_bit(square), file, row, development));
}

int16_t black_pawn_value(int16_t square, int16_t row, int16_t file, int16_t development) {
    return static_cast<int16_t>(
        pawn_value<BLACK_SIDE>(square, square_bit(square), file, 11 - row, development));
}

int16_t in_check = 0;

int16_t evaluate(int16_t alpha, int16_t beta, int16_t to_move) {
    return evaluate_position<true>(alpha, beta, to_move);
}

int16_t evaluate_without_cache(int16_t alpha, int16_t beta, int16_t to_move) {
    return evaluate_position<false>(alpha, beta, to_move);
}
