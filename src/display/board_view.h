// Title, help lines, board, pieces and status panel.
#pragma once
#include <cstdint>

constexpr double program_version = 0.5;
extern const uint8_t piece_bitmaps[6][20][20];

void open_graphics();
void draw_title();
void draw_board();
void draw_piece(int16_t file, int16_t row, int16_t code);
void draw_pieces(const int16_t* squares);
void show_position();
