// What the message area shows, kept so that a later start can put the same screen back: its
// pixels, the drawing settings with the current position, and the text of its lines as the
// transcript had them.
#pragma once
#include <cstdint>

#include "display/graphics.h"

constexpr int16_t MESSAGE_AREA_ROWS = SCREEN_HEIGHT - MESSAGE_AREA_TOP;
// The area holds 27 lines; a few more allow for text drawn where the area's quirks put it.
constexpr int KEPT_LINES = 32;
// Text may run on past the screen's edge; the transcript has it whole, and so does a kept line
// up to this many bytes.
constexpr int KEPT_LINE_SIZE = 256;

struct MessageScreen {
    uint8_t pixels[MESSAGE_AREA_ROWS * SCREEN_WIDTH / 2]; // two pixels a byte
    DrawSettings draw;
    int16_t message_y;
    int16_t line_count;                     // lines ended since the area was last cleared
    char lines[KEPT_LINES][KEPT_LINE_SIZE]; // their texts, oldest first
    char open_line[KEPT_LINE_SIZE];         // text of the line not yet ended
};

// The drawing operations tell what they draw in the message area, each line's end, and when the
// area is cleared.
void keep_message_text(const char* text);
void keep_message_line_end();
void forget_message_lines();

void copy_message_screen(MessageScreen& out);
// Whether a screen read from outside can be put back: the line count and message_y within the
// area, every text ended within its room.
bool message_screen_fits(const MessageScreen& screen);
// Puts the area back as it was kept, and tells the transcript its lines, one line each, as if
// they had just been drawn: the headless transcript of the start shows what the screen shows.
void put_back_message_screen(const MessageScreen& screen);
