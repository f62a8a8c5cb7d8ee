// The program's icon, for the window and the desktop: the white king on its home square e1 as the
// board shows it (a dark square), three times magnified, in a frame of the board's red.
#pragma once

#include <cstdint>

constexpr int ICON_SIZE = 64;
constexpr int ICON_MAGNIFICATION = 3;

// Fills argb, ICON_SIZE x ICON_SIZE pixels (0xAARRGGBB, top row first), with the opaque icon.
void draw_icon(uint32_t* argb);
