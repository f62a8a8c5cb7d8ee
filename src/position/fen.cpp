// Reading a position in FEN for the tools and the tests, and writing one for the game record.
// The whole text is parsed and checked into locals first and copied into the game state only
// when every field is sound, so a bad FEN never leaves a half-loaded position behind.
#include "position/fen.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "position/notation.h"
#include "position/quoted_word.h"
#include "position/state.h"

namespace {

struct ParsedPosition {
    int16_t board[120];
    int16_t side;
    int16_t white_king_sq;
    int16_t black_king_sq;
    bool white_king_side;
    bool white_queen_side;
    bool black_king_side;
    bool black_queen_side;
    int16_t ep_square;
};

std::vector<std::string> split_fields(const std::string& text) {
    std::vector<std::string> fields;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i >= text.size()) break;
        size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
        fields.push_back(text.substr(i, end - i));
        i = end;
    }
    return fields;
}

int16_t piece_of_letter(char c) {
    for (int16_t kind = PAWN; kind <= KING; ++kind) {
        if (c == ENGLISH_LETTERS[kind]) return kind;
        if (c == lower_case(ENGLISH_LETTERS[kind])) return static_cast<int16_t>(-kind);
    }
    return 0;
}

bool fail(std::string& error, const std::string& field, const std::string& why) {
    error = field + ": " + why;
    return false;
}

// Ranks come from 8 down to 1, files a to h; a digit skips that many empty squares.
bool parse_placement(const std::string& text, ParsedPosition& pos, std::string& error) {
    for (int sq = 0; sq < 120; ++sq) pos.board[sq] = OFF_BOARD;
    int rank = 8;
    int file = 1;
    int white_kings = 0;
    int black_kings = 0;
    for (char c : text) {
        if (c == '/') {
            if (file != 9)
                return fail(error, "placement",
                            "rank " + std::to_string(rank) + " does not have 8 squares");
            if (rank == 1) return fail(error, "placement", "more than 8 ranks");
            --rank;
            file = 1;
            continue;
        }
        if (c >= '1' && c <= '8') {
            const int empty = c - '0';
            if (file + empty > 9)
                return fail(error, "placement",
                            "rank " + std::to_string(rank) + " has more than 8 squares");
            for (int k = 0; k < empty; ++k) pos.board[square_of(file++, rank)] = 0;
            continue;
        }
        const int16_t piece = piece_of_letter(c);
        if (piece == 0)
            return fail(error, "placement", std::string("unknown piece letter '") + c + "'");
        if (file > 8)
            return fail(error, "placement",
                        "rank " + std::to_string(rank) + " has more than 8 squares");
        const int16_t sq = square_of(file++, rank);
        pos.board[sq] = piece;
        if (piece == KING) {
            ++white_kings;
            pos.white_king_sq = sq;
        } else if (piece == -KING) {
            ++black_kings;
            pos.black_king_sq = sq;
        } else if ((piece == PAWN || piece == -PAWN) && (rank == 1 || rank == 8)) {
            return fail(error, "placement", "a pawn on rank " + std::to_string(rank));
        }
    }
    if (file != 9)
        return fail(error, "placement",
                    "rank " + std::to_string(rank) + " does not have 8 squares");
    if (rank != 1) return fail(error, "placement", "fewer than 8 ranks");
    if (white_kings != 1) return fail(error, "placement", "White needs exactly one king");
    if (black_kings != 1) return fail(error, "placement", "Black needs exactly one king");
    return true;
}

bool parse_side(const std::string& text, ParsedPosition& pos, std::string& error) {
    if (text == "w") {
        pos.side = WHITE_SIDE;
    } else if (text == "b") {
        pos.side = BLACK_SIDE;
    } else {
        return fail(error, "side to move", quoted_word(text) + " is neither w nor b");
    }
    return true;
}

// A right is accepted only where the king and that rook still stand on their home squares,
// since the game derives castling from those squares alone.
bool parse_castling(const std::string& text, ParsedPosition& pos, std::string& error) {
    pos.white_king_side = pos.white_queen_side = pos.black_king_side = pos.black_queen_side = false;
    if (text == "-") return true;
    for (char c : text) {
        bool* right = nullptr;
        int16_t king_sq = 0, rook_sq = 0, king = 0;
        switch (c) {
        case 'K':
            right = &pos.white_king_side;
            king_sq = SQ_E1;
            rook_sq = SQ_H1;
            king = KING;
            break;
        case 'Q':
            right = &pos.white_queen_side;
            king_sq = SQ_E1;
            rook_sq = SQ_A1;
            king = KING;
            break;
        case 'k':
            right = &pos.black_king_side;
            king_sq = SQ_E8;
            rook_sq = SQ_H8;
            king = -KING;
            break;
        case 'q':
            right = &pos.black_queen_side;
            king_sq = SQ_E8;
            rook_sq = SQ_A8;
            king = -KING;
            break;
        default:
            return fail(error, "castling", std::string("unknown letter '") + c + "'");
        }
        if (*right) return fail(error, "castling", std::string("letter '") + c + "' given twice");
        const int16_t rook = static_cast<int16_t>(king > 0 ? ROOK : -ROOK);
        if (pos.board[king_sq] != king || pos.board[rook_sq] != rook)
            return fail(error, "castling",
                        std::string("'") + c + "' without king and rook on their home squares");
        *right = true;
    }
    return true;
}

// The square must be the one a pawn of the side not to move just passed over with a double
// push: empty, that pawn right in front of it, and the pawn's starting square empty.
bool parse_en_passant(const std::string& text, ParsedPosition& pos, std::string& error) {
    pos.ep_square = 0;
    if (text == "-") return true;
    const int16_t e = text.size() == 2 ? parse_coordinate_square(text.c_str()) : 0;
    if (e == 0) return fail(error, "en passant", quoted_word(text) + " is not a square");
    const int rank = row_of(e) - 1;
    const int expected_rank = pos.side == WHITE_SIDE ? 6 : 3;
    if (rank != expected_rank)
        return fail(error, "en passant",
                    text + " must be on rank " + std::to_string(expected_rank));
    if (!en_passant_possible(pos.board, e, pos.side))
        return fail(error, "en passant", text + " does not follow a double pawn push");
    pos.ep_square = e;
    return true;
}

bool is_counter(const std::string& text) {
    if (text.empty() || text.size() > 6) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Castling rights the way the position editor sets them: every square counted as moved but the
// king and rook home squares, and a corner whose right is absent counted as moved too.
void commit(const ParsedPosition& pos) {
    std::memcpy(board, pos.board, sizeof board);
    collect_pieces();
    side = pos.side;
    white_king_sq = pos.white_king_sq;
    black_king_sq = pos.black_king_sq;

    reset_castling_counters();
    if (!pos.white_king_side) touch_count[SQ_H1] = 1;
    if (!pos.white_queen_side) touch_count[SQ_A1] = 1;
    if (!pos.black_king_side) touch_count[SQ_H8] = 1;
    if (!pos.black_queen_side) touch_count[SQ_A8] = 1;
    // No castling move is on the board of a freshly loaded position.
    has_castled[0] = 0;
    has_castled[1] = 0;

    ply = 0;
    count_material();
    material[0] *= side;
    ep_target[0] = pos.ep_square;
    last_to[0] = 0;
    first_move[0] = 0;
}

char* write_placement(char* out) {
    for (int rank = 8; rank >= 1; --rank) {
        int empty = 0;
        for (int file = 1; file <= 8; ++file) {
            const int16_t piece = board[square_of(file, rank)];
            if (piece == 0) {
                ++empty;
                continue;
            }
            if (empty > 0) *out++ = static_cast<char>('0' + empty);
            empty = 0;
            const char letter = ENGLISH_LETTERS[piece > 0 ? piece : -piece];
            *out++ = piece > 0 ? letter : lower_case(letter);
        }
        if (empty > 0) *out++ = static_cast<char>('0' + empty);
        if (rank > 1) *out++ = '/';
    }
    return out;
}

// The generator castles while the king and the rook stand untouched on their home squares.
bool may_castle(int16_t king_sq, int16_t rook_sq, int16_t own) {
    return board[king_sq] == KING * own && touch_count[king_sq] == 0 &&
           board[rook_sq] == ROOK * own && touch_count[rook_sq] == 0;
}

char* write_castling(char* out) {
    char* const start = out;
    if (may_castle(SQ_E1, SQ_H1, WHITE_SIDE)) *out++ = 'K';
    if (may_castle(SQ_E1, SQ_A1, WHITE_SIDE)) *out++ = 'Q';
    if (may_castle(SQ_E8, SQ_H8, BLACK_SIDE)) *out++ = 'k';
    if (may_castle(SQ_E8, SQ_A8, BLACK_SIDE)) *out++ = 'q';
    if (out == start) *out++ = '-';
    return out;
}

char* write_en_passant(char* out) {
    const int16_t target = ep_target[ply];
    if (target == 0) {
        *out++ = '-';
        return out;
    }
    *out++ = file_letter(target);
    *out++ = rank_digit(target);
    return out;
}

} // namespace

char* write_fen(char* out) {
    char* end = write_placement(out);
    *end++ = ' ';
    *end++ = side == WHITE_SIDE ? 'w' : 'b';
    *end++ = ' ';
    end = write_castling(end);
    *end++ = ' ';
    end = write_en_passant(end);
    std::strcpy(end, " 0 1");
    return out;
}

bool load_fen(const std::string& fen, std::string& error) {
    const std::vector<std::string> fields = split_fields(fen);
    if (fields.size() != 4 && fields.size() != 6)
        return fail(error, "fields",
                    "expected 4 or 6 fields, found " + std::to_string(fields.size()));

    ParsedPosition pos{};
    if (!parse_placement(fields[0], pos, error)) return false;
    if (!parse_side(fields[1], pos, error)) return false;
    if (!parse_castling(fields[2], pos, error)) return false;
    if (!parse_en_passant(fields[3], pos, error)) return false;
    if (fields.size() == 6) {
        if (!is_counter(fields[4]))
            return fail(error, "halfmove clock", quoted_word(fields[4]) + " is not a number");
        if (!is_counter(fields[5]))
            return fail(error, "fullmove number", quoted_word(fields[5]) + " is not a number");
    }
    commit(pos);
    error.clear();
    return true;
}
