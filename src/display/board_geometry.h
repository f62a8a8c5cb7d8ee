// Where the board lies in the 640 x 480 picture: its squares and the red frame round them. The
// drawing paints by it, and the board pointer reads the squares of mouse and touch points by it.
#pragma once
#include <cstdint>

// 8 x 8 squares of 20 pixels from (10, 10); a square's bar reaches the next one's first pixel.
constexpr int16_t BOARD_LEFT = 10;
constexpr int16_t BOARD_TOP = 10;
constexpr int16_t BOARD_SQUARE = 20;
constexpr int16_t BOARD_FILES = 8; // squares in a row, and in a column
constexpr int16_t BOARD_RIGHT = BOARD_LEFT + BOARD_FILES * BOARD_SQUARE; // 170
constexpr int16_t BOARD_BOTTOM = BOARD_TOP + BOARD_FILES * BOARD_SQUARE; // 170

// The frame fills (0, 0) to (180, 180), both corners included: as wide beyond the squares on
// the right and at the bottom as on the left and at the top. The labels stand in it.
constexpr int16_t FRAME_RIGHT = BOARD_RIGHT + BOARD_LEFT;
constexpr int16_t FRAME_BOTTOM = BOARD_BOTTOM + BOARD_TOP;

// The top left corner of the square in column 1..8 from the left and row 1..8 from the top.
constexpr int16_t square_left(int column) {
    return static_cast<int16_t>(BOARD_LEFT + (column - 1) * BOARD_SQUARE);
}
constexpr int16_t square_top(int row) {
    return static_cast<int16_t>(BOARD_TOP + (row - 1) * BOARD_SQUARE);
}

// White plays upwards: rank 8 is the top row, rank 1 the bottom one; the columns are the files.
constexpr int row_of_rank(int rank) { return BOARD_FILES + 1 - rank; }
constexpr int rank_of_row(int row) { return BOARD_FILES + 1 - row; }
