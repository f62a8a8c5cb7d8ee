#include "platform/board_pointer.h"

namespace {

constexpr int FILES = 8;

} // namespace

std::string square_at(int x, int y) {
    if (x < BOARD_LEFT || y < BOARD_TOP) return "";
    const int column = (x - BOARD_LEFT) / BOARD_SQUARE;
    const int row = (y - BOARD_TOP) / BOARD_SQUARE;
    if (column >= FILES || row >= FILES) return "";
    return {static_cast<char>('a' + column), static_cast<char>('8' - row)};
}

void square_corner(const std::string& square, int& x, int& y) {
    x = BOARD_LEFT + (square[0] - 'a') * BOARD_SQUARE;
    y = BOARD_TOP + ('8' - square[1]) * BOARD_SQUARE;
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
