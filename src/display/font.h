// The 8 x 8 bitmap font all text is drawn with.
#pragma once

#include <cstdint>

constexpr int FONT_CELL = 8; // width and height of a character cell at size 1
constexpr unsigned char FONT_FIRST_CHAR = 32;
constexpr unsigned char FONT_LAST_CHAR = 126;

// The picture of a character: FONT_CELL rows, top first, one bit a dot with the leftmost dot in
// the highest bit. Null for a character without one (outside printable ASCII); such a
// character still takes its cell, left empty.
const uint8_t* glyph_of(unsigned char c);
