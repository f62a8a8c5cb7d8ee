// STUB: to be replaced.
#include "display/board_view.h"
const uint8_t piece_bitmaps[6][20][20] = {};
void open_graphics() {}
void draw_title() {}
void draw_board() {}
void draw_piece(int16_t, int16_t, int16_t) {}
void draw_pieces(const int16_t*) {}
void show_position() {}
