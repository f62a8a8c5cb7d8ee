// The message area: the lower part of the screen, written line by line.
#pragma once
#include <cstdint>

constexpr int16_t MESSAGE_LAST_LINE = 460;
constexpr int MESSAGE_COLUMNS = 80; // characters of the 8 x 8 font across the 640 pixels

extern int16_t message_y; // y of the current message line, 200..460
extern char
    message_buffer[MESSAGE_COLUMNS + 1]; // where texts with numbers are formatted before drawing

void new_line();
// Fills the whole message area with BLACK (leaving the fill style at solid BLACK).
void clear_message_area();
// One message line in WHITE: the text, then new_line.
void message(const char* text);
