// The graphics operations the game draws with: a 640 x 480 screen of 16 colours, solid bars, an
// 8 x 8 bitmap font at size 1 or 3, and single pixels, over one framebuffer of colour numbers.
// The keys and the text screen are in display/console.h, the break hook and the end of the
// program in display/program_end.h. The game logic calls only these; which platform (a window,
// or headless for scripts and tests) sits underneath is chosen at start and invisible here.
#pragma once

#include <cstdint>

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;

// The standard EGA/VGA colour numbers.
constexpr int16_t BLACK = 0;
constexpr int16_t BLUE = 1;
constexpr int16_t GREEN = 2;
constexpr int16_t CYAN = 3;
constexpr int16_t RED = 4;
constexpr int16_t MAGENTA = 5;
constexpr int16_t BROWN = 6;
constexpr int16_t LIGHTGRAY = 7;
constexpr int16_t DARKGRAY = 8;
constexpr int16_t LIGHTBLUE = 9;
constexpr int16_t LIGHTGREEN = 10;
constexpr int16_t LIGHTCYAN = 11;
constexpr int16_t LIGHTRED = 12;
constexpr int16_t LIGHTMAGENTA = 13;
constexpr int16_t YELLOW = 14;
constexpr int16_t WHITE = 15;

constexpr int16_t SOLID_FILL = 1;
constexpr int16_t DEFAULT_FONT = 0; // the 8 x 8 bitmap font
constexpr int16_t HORIZ_DIR = 0;
constexpr int16_t VGA = 9;
constexpr int16_t VGAHI = 2;
constexpr int16_t GR_OK = 0;

// The message area starts at this y; text drawn from here down is part of the transcript.
constexpr int16_t MESSAGE_AREA_TOP = 200;

// --- screen -----------------------------------------------------------------------------------
void registerbgidriver();
void initgraph(int16_t* driver, int16_t* mode, const char* path);
int16_t graphresult();
const char* grapherrormsg(int16_t code);
void closegraph();
// Back to the settings initgraph starts with: colour WHITE, fill solid WHITE, font 0 at size 1
// horizontal, current position (0, 0). The screen is left as it is.
void graphdefaults();
// The whole screen to BLACK; the current position to (0, 0).
void cleardevice();

void setcolor(int16_t colour);
void setfillstyle(int16_t pattern, int16_t colour);
void bar(int16_t left, int16_t top, int16_t right, int16_t bottom); // both corners included
void settextstyle(int16_t font, int16_t direction, int16_t size);
void outtextxy(int16_t x, int16_t y, const char* text); // current position unchanged
void moveto(int16_t x, int16_t y);
void outtext(const char* text); // at the current position, which then moves right
int16_t textheight(const char* text);
void putpixel(int16_t x, int16_t y, int16_t colour);

// Ends the current line of the message-area transcript (the headless platform writes it out).
// Called by the message area's line advance; drawing nothing itself.
void transcript_line_end();

// --- what a saved game keeps of the screen ---------------------------------------------------
// The settings the drawing operations use: colour, fill, text size and the current position.
struct DrawSettings {
    int16_t colour;
    int16_t fill_pattern;
    int16_t fill_colour;
    int16_t text_size;
    int32_t x;
    int32_t y;
};
DrawSettings draw_settings();
void set_draw_settings(const DrawSettings& settings);
// The screen's rows from `top` down, `rows` of them, two pixels a byte (the left one in the low
// half): out takes rows x SCREEN_WIDTH / 2 bytes. Putting them back draws nothing else.
void copy_screen_rows(int16_t top, int16_t rows, uint8_t* out);
void put_screen_rows(int16_t top, int16_t rows, const uint8_t* in);

// --- for platforms and tests ------------------------------------------------------------------
int16_t pixel_at(int16_t x, int16_t y);
// A copy of the whole framebuffer taken under its lock (SCREEN_WIDTH x SCREEN_HEIGHT bytes), for
// a thread other than the game's that shows or saves the screen.
void copy_framebuffer(uint8_t* out);
// RGB of a palette colour (0xRRGGBB), the standard EGA/VGA palette.
uint32_t palette_rgb(int16_t colour);
