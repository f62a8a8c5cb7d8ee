// The icon is painted from the piece picture and the palette, so it always matches the board.
#include "display/icon.h"

#include "display/board_view.h"
#include "display/graphics.h"

namespace {

constexpr int PICTURE = 20;
constexpr int KING = 5; // index of the king in piece_bitmaps
constexpr int FRAME = (ICON_SIZE - PICTURE * ICON_MAGNIFICATION) / 2;
constexpr uint32_t OPAQUE = 0xFF000000u;

static_assert(FRAME >= 0, "the magnified square must fit into the icon");

uint32_t icon_pixel(int x, int y) {
    const int col = (x - FRAME) / ICON_MAGNIFICATION;
    const int row = (y - FRAME) / ICON_MAGNIFICATION;
    const bool inside = x >= FRAME && y >= FRAME && col < PICTURE && row < PICTURE;
    if (!inside) return OPAQUE | palette_rgb(RED);
    return OPAQUE | palette_rgb(piece_bitmaps[KING][row][col] != 0 ? WHITE : DARKGRAY);
}

} // namespace

void draw_icon(uint32_t* argb) {
    for (int y = 0; y < ICON_SIZE; ++y)
        for (int x = 0; x < ICON_SIZE; ++x) argb[y * ICON_SIZE + x] = icon_pixel(x, y);
}
