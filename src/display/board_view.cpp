// The parts of the screen that are not messages: title and help lines, the board with its
// labels, the pieces, and the status panel. Every update repaints the whole board.
#include "display/board_view.h"

#include <cstdio>

#include "display/board_geometry.h"
#include "display/console.h"
#include "display/graphics.h"
#include "display/message_area.h"
#include "display/program_end.h"
#include "display/texts.h"
#include "position/notation.h"
#include "position/state.h"
#include "position/version.h"

namespace {

constexpr uint8_t _ = 0; // the square shows through
constexpr uint8_t X = 1; // drawn in the piece's colour

constexpr int16_t TITLE_X = 300;
constexpr int16_t TITLE_Y = 10;
constexpr int16_t HELP_X = 250;
constexpr int16_t HELP_Y = 42;
constexpr Text HELP_LINES[] = {Text::HELP_LINE_1, Text::HELP_LINE_2, Text::HELP_LINE_3,
                               Text::HELP_LINE_4};
constexpr int16_t PANEL_LEFT = 300;
constexpr int16_t PANEL_TOP = 80;
constexpr int16_t PANEL_RIGHT = 640;
constexpr int16_t PANEL_BOTTOM = 150;
constexpr int16_t SIDE_Y = 90;
constexpr int16_t MATERIAL_Y = 104;
constexpr int16_t PICTURE = 20; // a piece's picture fills its square
static_assert(PICTURE == BOARD_SQUARE);

// The labels in the frame: each file's letter below its square, each rank's digit left of its
// row, at the same place in every square.
constexpr int16_t FILE_LABEL_DX = 7;
constexpr int16_t FILE_LABEL_Y = BOARD_BOTTOM + 3;
constexpr int16_t RANK_LABEL_X = 1;
constexpr int16_t RANK_LABEL_DY = 6;

} // namespace

// clang-format off
const uint8_t piece_bitmaps[6][20][20] = {
    {   // pawn
        {_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_},
        {_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_},
        {_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_},
        {_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_},
        {_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_},
        {_,_,_,_,_,_,_,_,_,X,X,_,_,_,_,_,_,_,_,_},
        {_,_,_,_,_,_,_,_,X,X,X,X,_,_,_,_,_,_,_,_},
        {_,_,_,_,_,_,_,X,X,X,X,X,X,_,_,_,_,_,_,_},
        {_,_,_,_,_,_,_,_,X,X,X,X,_,_,_,_,_,_,_,_},
        {_,_,_,_,_,_,_,_,_,X,X,_,_,_,_,_,_,_,_,_},
        {_,_,_,_,_,_,_,_,X,X,X,X,_,_,_,_,_,_,_,_},
        {_,_,_,_,_,_,_,_,X,X,X,X,_,_,_,_,_,_,_,_},
        {_,_,_,_,_,_,_,X,X,X,X,X,X,_,_,_,_,_,_,_},
        {_,_,_,_,_,_,_,X,X,X,X,X,X,_,_,_,_,_,_,_},
        {_,_,_,_,_,_,X,X,X,X,X,X,X,X,_,_,_,_,_,_},
        {_,_,_,_,_,X,X,X,X,X,X,X,X,X,X,_,_,_,_,_},
        {_,_,_,_,X,X,X,X,X,X,X,X,X,X,X,X,_,_,_,_},
        {_,_,_,_,X,X,X,X,X,X,X,X,X,X,X,X,_,_,_,_},
        {_,_,_,_,X,X,X,X,X,X,X,X,X,X,X,X,_,_,_,_},
        {_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_},
    },
    {   // rook
        {_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_},
        {_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_},
        {_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_},
        {_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_},
        {_,_,_,X,X,_,_,X,X,_,_,X,X,_,_,X,X,_,_,_},
        {_,_,_,X,X,X,X,X,X,X,X,X,X,X,X,X,X,_,_,_},
        {_,_,_,X,X,X,X,X,X,X,X,X,X,X,X,X,X,_,_,_},
        {_,_,_,X,X,X,X,X,X,X,X,X,X,X,X,X,X,_,_,_},
        {_,_,_,_,X,X,X,X,X,X,X,X,X,X,X,X,_,_,_,_},
        {_,_,_,_,_,_,X,X,X,X,X,X,X,X,_,_,_,_,_,_},
        {_,_,_,_,_,_,X,X,X,X,X,X,X,X,_,_,_,_,_,_},
        {_,_,_,_,_,_,X,X,X,X,X,X,X,X,_,_,_,_,_,_},
        {_,_,_,_,_,_,X,X,X,X,X,X,X,X,_,_,_,_,_,_},
        {_,_,_,_,_,X,X,X,X,X,X,X,X,X,X,_,_,_,_,_},
        {_,_,_,_,X,X,X,X,X,X,X,X,X,X,X,X,_,_,_,_},
        {_,_,_,_,X,X,X,X,X,X,X,X,X,X,X,X,_,_,_,_},
        {_,_,_,X,X,X,X,X,X,X,X,X,X,X,X,X,X,_,_,_},
        {_,_,X,X,X,X,X,X,X,X,X,X,X,X,X,X,X,X,_,_},
        {_,_,X,X,X,X,X,X,X,X,X,X,X,X,X,X,X,X,_,_},
        {_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_},
    },
    {   // bishop
        {_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_},
        {_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_},
        {_,_,_,_,_,_,_,_,_,X,X,_,_,_,_,_,_,_,_,_},
        {_,_,_,_,_,_,_,_,_,X,X,_,_,_,_,_,_,_,_,_},
        {_,_,_,_,_,_,_,_,X,X,X,X,_,_,_,_,_,_,_,_},
        {_,_,_,_,_,_,_,_,X,X,X,_,_,_,_,_,_,_,_,_},
        {_,_,_,_,_,_,_,X,X,X,X,_,X,_,_,_,_,_,_,_},
        {_,_,_,_,_,_,X,X,X,X,_,X,X,X,_,_,_,_,_,_},
        {_,_,_,_,_,_,X,X,X,X,_,X,X,X,_,_,_,_,_,_},
        {_,_,_,_,_,X,X,X,X,_,X,X,X,X,X,_,_,_,_,_},
        {_,_,_,_,_,X,X,X,X,X,X,X,X,X,X,_,_,_,_,_},
        {_,_,_,_,_,X,X,X,X,X,X,X,X,X,X,_,_,_,_,_},
        {_,_,_,_,_,X,X,X,X,X,X,X,X,X,X,_,_,_,_,_},
        {_,_,_,_,_,_,X,X,X,X,X,X,X,X,_,_,_,_,_,_},
        {_,_,_,_,_,_,X,X,X,X,X,X,X,X,_,_,_,_,_,_},
        {_,_,_,_,_,X,X,X,X,X,X,X,X,X,X,_,_,_,_,_},
        {_,_,_,_,X,X,X,X,X,X,X,X,X,X,X,X,_,_,_,_},
        {_,_,_,X,X,X,X,X,X,_,_,X,X,X,X,X,X,_,_,_},
        {_,_,X,X,X,X,X,X,_,_,_,_,X,X,X,X,X,X,_,_},
        {_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_},
    },
    {   // knight
        {_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_},
        {_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_},
        {_,_,_,_,_,_,X,X,_,_,_,_,_,_,_,_,_,_,_,_},
        {_,_,_,_,_,_,X,X,X,X,X,_,_,_,_,_,_,_,_,_},
        {_,_,_,_,_,X,X,X,X,X,X,X,X,_,_,_,_,_,_,_},
        {_,_,_,_,X,X,_,_,X,X,X,X,X,X,_,_,_,_,_,_},
        {_,_,_,X,X,X,_,X,X,X,X,X,X,X,X,_,_,_,_,_},
        {_,_,_,X,X,X,X,X,X,X,X,X,X,X,X,X,_,_,_,_},
        {_,_,X,X,X,X,X,X,X,X,X,X,X,X,X,X,X,_,_,_},
        {_,_,X,X,X,X,X,X,_,_,_,X,X,X,X,X,X,_,_,_},
        {_,_,X,X,X,X,X,_,_,_,X,X,X,X,X,X,X,_,_,_},
        {_,_,_,X,X,X,_,_,_,_,X,X,X,X,X,X,X,_,_,_},
        {_,_,_,_,_,_,_,_,X,X,X,X,X,X,X,X,X,_,_,_},
        {_,_,_,_,_,_,_,X,X,X,X,X,X,X,X,X,_,_,_,_},
        {_,_,_,_,_,_,X,X,X,X,X,X,X,X,X,X,_,_,_,_},
        {_,_,_,_,_,X,X,X,X,X,X,X,X,X,X,X,_,_,_,_},
        {_,_,_,_,X,X,X,X,X,X,X,X,X,X,X,X,X,_,_,_},
        {_,_,_,X,X,X,X,X,X,X,X,X,X,X,X,X,X,X,_,_},
        {_,_,_,X,X,X,X,X,X,X,X,X,X,X,X,X,X,X,_,_},
        {_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_},
    },
    {   // queen
        {_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_},
        {_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_},
        {_,_,_,_,_,_,X,X,X,_,_,X,X,X,_,_,_,_,_,_},
        {_,_,_,_,_,_,X,X,X,_,_,X,X,X,_,_,_,_,_,_},
        {_,X,X,X,_,_,_,X,_,_,_,_,X,_,_,_,X,X,X,_},
        {_,X,X,X,_,_,_,X,X,_,_,X,X,_,_,_,X,X,X,_},
        {_,_,X,X,_,_,_,X,X,_,_,X,X,_,_,_,X,X,_,_},
        {_,_,_,X,X,_,_,X,X,X,X,X,X,_,_,X,X,_,_,_},
        {_,_,_,X,X,X,X,X,X,X,X,X,X,X,X,X,X,_,_,_},
        {_,_,_,_,X,X,X,X,X,X,X,X,X,X,X,X,_,_,_,_},
        {_,_,_,_,X,X,X,X,X,X,X,X,X,X,X,X,_,_,_,_},
        {_,_,_,_,_,X,X,X,X,X,X,X,X,X,X,_,_,_,_,_},
        {_,_,_,_,_,X,X,X,X,X,X,X,X,X,X,_,_,_,_,_},
        {_,_,_,_,_,_,X,X,X,X,X,X,X,X,_,_,_,_,_,_},
        {_,_,_,_,_,X,X,X,X,X,X,X,X,X,X,_,_,_,_,_},
        {_,_,_,X,X,X,X,X,X,X,X,X,X,X,X,X,X,_,_,_},
        {_,_,_,X,X,X,X,X,X,X,X,X,X,X,X,X,X,_,_,_},
        {_,_,X,X,X,X,X,X,X,X,X,X,X,X,X,X,X,X,_,_},
        {_,_,X,X,X,X,X,X,X,X,X,X,X,X,X,X,X,X,_,_},
        {_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_},
    },
    {   // king
        {_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_},
        {_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_},
        {_,_,_,_,_,_,_,_,_,X,X,_,_,_,_,_,_,_,_,_},
        {_,_,_,_,_,X,X,_,_,X,X,_,_,X,X,_,_,_,_,_},
        {_,_,_,X,X,X,X,X,_,X,X,_,X,X,X,X,X,_,_,_},
        {_,_,_,X,X,X,X,X,X,_,_,X,X,X,X,X,X,_,_,_},
        {_,_,X,X,X,X,X,X,X,X,X,X,X,X,X,X,X,X,_,_},
        {_,_,X,X,X,X,X,X,X,X,X,X,X,X,X,X,X,X,_,_},
        {_,_,X,X,X,X,X,X,X,X,X,X,X,X,X,X,X,X,_,_},
        {_,_,_,X,X,X,X,X,X,X,X,X,X,X,X,X,X,_,_,_},
        {_,_,_,X,X,X,X,X,X,X,X,X,X,X,X,X,X,_,_,_},
        {_,_,_,_,X,X,X,X,X,X,X,X,X,X,X,X,_,_,_,_},
        {_,_,_,_,X,X,X,X,X,X,X,X,X,X,X,X,_,_,_,_},
        {_,_,_,_,_,X,X,X,X,X,X,X,X,X,X,_,_,_,_,_},
        {_,_,_,_,_,X,X,X,X,X,X,X,X,X,X,_,_,_,_,_},
        {_,_,_,_,_,X,X,X,X,X,X,X,X,X,X,_,_,_,_,_},
        {_,_,_,X,X,X,X,X,X,X,X,X,X,X,X,X,X,_,_,_},
        {_,_,X,X,X,X,X,X,X,X,X,X,X,X,X,X,X,X,_,_},
        {_,_,X,X,X,X,X,X,X,X,X,X,X,X,X,X,X,X,_,_},
        {_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_},
    },
};
// clang-format on

namespace {

void draw_title() {
    char title[32];
    std::snprintf(title, sizeof title, "ZUBRO %2.1f", program_version);
    setcolor(DARKGRAY);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 3);
    outtextxy(TITLE_X, TITLE_Y, title);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    for (int16_t k = 0; k < 4; ++k) {
        const char* line = text_of(HELP_LINES[k]);
        outtextxy(HELP_X, static_cast<int16_t>(HELP_Y + k * textheight(line)), line);
    }
}

} // namespace

// Without a screen there is no game: the reason goes to the text screen, the user gets a key
// press to read it, and the program ends with status 1.
void open_graphics() {
    registerbgidriver();
    int16_t driver = VGA;
    int16_t mode = VGAHI;
    initgraph(&driver, &mode, "");
    const int16_t result = graphresult();
    if (result != GR_OK) {
        text_printf(text_of(Text::GRAPHICS_ERROR), grapherrormsg(result));
        text_printf("\n%s", text_of(Text::PRESS_A_KEY));
        getch();
        end_program(1);
    }
    draw_title();
    draw_board();
}

// The squares go row by row from the top, each row from the left, a8 light; a bar is 21 pixels
// across, so neighbours share an edge and the later one covers it.
void draw_board() {
    setfillstyle(SOLID_FILL, RED);
    bar(0, 0, FRAME_RIGHT, FRAME_BOTTOM);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    for (int16_t row = 1; row <= BOARD_FILES; ++row) {
        for (int16_t column = 1; column <= BOARD_FILES; ++column) {
            const int16_t x = square_left(column);
            const int16_t y = square_top(row);
            setfillstyle(SOLID_FILL, (row + column) % 2 == 0 ? LIGHTGRAY : DARKGRAY);
            bar(x, y, x + BOARD_SQUARE, y + BOARD_SQUARE);
        }
    }
    setcolor(BROWN);
    for (int16_t column = 1; column <= BOARD_FILES; ++column) {
        const char letter[2] = {file_letter(square_of(column, 1)), 0};
        outtextxy(static_cast<int16_t>(square_left(column) + FILE_LABEL_DX), FILE_LABEL_Y, letter);
    }
    for (int16_t row = 1; row <= BOARD_FILES; ++row) {
        const char digit[2] = {rank_digit(square_of(1, rank_of_row(row))), 0};
        outtextxy(RANK_LABEL_X, static_cast<int16_t>(square_top(row) + RANK_LABEL_DY), digit);
    }
}

// The picture is found by the square of the code, so a black piece (negative code) shares the
// picture of its white counterpart; the square is taken in 32 bits, so that no code outside the
// pieces can wrap round onto one of theirs.
void draw_piece(int16_t file, int16_t row, int16_t code) {
    const int16_t colour = code < 0 ? BLACK : WHITE;
    const int32_t square = static_cast<int32_t>(code) * code;
    int kind = 0;
    for (int k = 1; k <= KING; ++k) {
        if (square == k * k) kind = k;
    }
    if (kind == 0) return;
    const int16_t x0 = square_left(file);
    const int16_t y0 = square_top(row);
    const uint8_t(&picture)[PICTURE][PICTURE] = piece_bitmaps[kind - 1];
    for (int16_t i = 0; i < PICTURE; ++i) {
        for (int16_t j = 0; j < PICTURE; ++j) {
            if (picture[i][j] == X)
                putpixel(static_cast<int16_t>(x0 + j), static_cast<int16_t>(y0 + i), colour);
        }
    }
}

namespace {

// Rank 1 of the board goes to the bottom row of the screen: White plays upwards.
void draw_pieces(const int16_t* squares) {
    draw_board();
    int16_t index = SQ_A1;
    for (int16_t rank = 1; rank <= BOARD_FILES; ++rank) {
        const auto row = static_cast<int16_t>(row_of_rank(rank));
        for (int16_t file = 1; file <= BOARD_FILES; ++file) draw_piece(file, row, squares[index++]);
        index = static_cast<int16_t>(index + 2); // the border squares at the end of the rank
    }
}

} // namespace

void show_position() {
    setfillstyle(SOLID_FILL, BLACK);
    bar(PANEL_LEFT, PANEL_TOP, PANEL_RIGHT, PANEL_BOTTOM);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    setcolor(LIGHTGRAY);
    outtextxy(PANEL_LEFT, SIDE_Y,
              text_of(side == WHITE_SIDE ? Text::WHITE_TO_MOVE : Text::BLACK_TO_MOVE));
    std::snprintf(message_buffer, sizeof message_buffer, text_of(Text::MATERIAL_BALANCE),
                  material[ply]);
    outtextxy(PANEL_LEFT, MATERIAL_Y, message_buffer);
    draw_pieces(board);
}
