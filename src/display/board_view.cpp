// The parts of the screen that are not messages: title and help lines, the board with its
// labels, the pieces, and the status panel. Every update repaints the whole board.
#include "display/board_view.h"

#include <cstdio>

#include "display/console.h"
#include "display/graphics.h"
#include "display/message_area.h"
#include "display/program_end.h"
#include "display/texts.h"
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
constexpr int16_t SQUARE = 20;
constexpr int16_t PICTURE = 20;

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

// The squares go down in pairs of rows, each pair as two stripes of alternating bars; a bar is
// 21 pixels across, so neighbours share an edge and the later one covers it.
void draw_board() {
    setfillstyle(SOLID_FILL, RED);
    bar(0, 0, 180, 180);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    for (int16_t t = 10; t <= 130; t = static_cast<int16_t>(t + 40)) {
        for (int16_t x = 10; x <= 130; x = static_cast<int16_t>(x + 40)) {
            setfillstyle(SOLID_FILL, LIGHTGRAY);
            bar(x, t, x + 20, t + 20);
            setfillstyle(SOLID_FILL, DARKGRAY);
            bar(x + 20, t, x + 40, t + 20);
        }
        for (int16_t x = 10; x <= 130; x = static_cast<int16_t>(x + 40)) {
            setfillstyle(SOLID_FILL, DARKGRAY);
            bar(x, t + 20, x + 20, t + 40);
            setfillstyle(SOLID_FILL, LIGHTGRAY);
            bar(x + 20, t + 20, x + 40, t + 40);
        }
    }
    setcolor(BROWN);
    for (int16_t i = 0; i < 8; ++i) {
        const char letter[2] = {static_cast<char>('a' + i), 0};
        outtextxy(static_cast<int16_t>(17 + SQUARE * i), 173, letter);
    }
    for (int16_t i = 0; i < 8; ++i) {
        const char digit[2] = {static_cast<char>('8' - i), 0};
        outtextxy(1, static_cast<int16_t>(16 + SQUARE * i), digit);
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
    const int16_t x0 = static_cast<int16_t>(SQUARE * file - 10);
    const int16_t y0 = static_cast<int16_t>(SQUARE * row - 10);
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
    for (int16_t row = 8; row >= 1; --row) {
        for (int16_t file = 1; file <= 8; ++file) draw_piece(file, row, squares[index++]);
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
