// Title, help lines, board, pieces and status panel.
#pragma once
#include <cstdint>

extern const uint8_t piece_bitmaps[6][20][20];

void open_graphics();
void draw_board();
void draw_piece(int16_t file, int16_t row, int16_t code);
void show_position();
