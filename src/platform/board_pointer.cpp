#include "platform/board_pointer.h"

#include "display/texts.h"
#include "position/notation.h"

namespace {

// The chooser's pieces in its order, with each one's place among the promotion keys (queen,
// knight, bishop, rook); the queen's key is its letter where no key of its own is listed, as
// any key but the others' makes a queen.
struct ChooserPiece {
    int16_t kind;
    int step;
};
constexpr ChooserPiece CHOOSER_PIECES[CHOOSER_BOXES] = {
    {QUEEN, 0}, {ROOK, 3}, {BISHOP, 2}, {KNIGHT, 1}};

int chooser_box_at(int x, int y) {
    if (y < CHOOSER_TOP || y >= CHOOSER_TOP + CHOOSER_BOX || x < CHOOSER_LEFT) return -1;
    const int index = (x - CHOOSER_LEFT) / CHOOSER_STEP;
    if (index >= CHOOSER_BOXES || (x - CHOOSER_LEFT) % CHOOSER_STEP >= CHOOSER_BOX) return -1;
    return index;
}

} // namespace

ChooserBox chooser_box(int index) {
    const ChooserPiece piece = CHOOSER_PIECES[index];
    const char label = piece_letter(language, piece.kind);
    const char listed = PROMOTION_KEYS[language_index(language)][piece.step];
    return {CHOOSER_LEFT + index * CHOOSER_STEP, CHOOSER_TOP, label,
            listed != ' ' ? listed : label};
}

std::string square_at(int x, int y) {
    if (x < BOARD_LEFT || y < BOARD_TOP || x >= BOARD_RIGHT || y >= BOARD_BOTTOM) return "";
    const int column = (x - BOARD_LEFT) / BOARD_SQUARE + 1;
    const int row = (y - BOARD_TOP) / BOARD_SQUARE + 1;
    const int16_t square = square_of(column, rank_of_row(row));
    return {file_letter(square), rank_digit(square)};
}

void square_corner(const std::string& square, int& x, int& y) {
    const int16_t at = parse_coordinate_square(square.c_str());
    x = square_left(file_of(at));
    y = square_top(row_of_rank(rank_of(at)));
}

void BoardPointer::set_awaiting(Awaiting what) {
    awaiting_ = what;
    if (what != Awaiting::MOVE) {
        marked_.clear();
        marked_by_this_press_ = false;
    }
}

// The move from the marked square to this one, once; the mark goes with it.
std::string BoardPointer::move_to(const std::string& square) {
    std::string keys = marked_ + square;
    marked_.clear();
    marked_by_this_press_ = false;
    awaiting_ = Awaiting::OTHER_KEYS; // until the game asks again: no second move meanwhile
    return keys;
}

std::string BoardPointer::press(int x, int y) {
    marked_by_this_press_ = false;
    if (awaiting_ == Awaiting::PROMOTION_PIECE) {
        const int box = chooser_box_at(x, y);
        if (box < 0) return "";
        awaiting_ = Awaiting::OTHER_KEYS; // until the game asks again
        return {chooser_box(box).key};
    }
    if (awaiting_ != Awaiting::MOVE) return "";
    const std::string square = square_at(x, y);
    if (square.empty() || square == marked_) { // off the board, or the mark again: no mark
        marked_.clear();
        return "";
    }
    if (!marked_.empty()) return move_to(square);
    marked_ = square;
    marked_by_this_press_ = true;
    return "";
}

std::string BoardPointer::release(int x, int y) {
    const bool dragged_from_mark = marked_by_this_press_;
    marked_by_this_press_ = false;
    if (awaiting_ != Awaiting::MOVE || !dragged_from_mark) return "";
    const std::string square = square_at(x, y);
    if (square.empty() || square == marked_) return ""; // a click: the mark stays
    return move_to(square);
}
