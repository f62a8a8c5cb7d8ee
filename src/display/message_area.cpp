// The message area: texts are drawn line by line from y = 200 down to 460; when the next line
// would fall below, the area is cleared and writing starts at the top again.
#include "display/message_area.h"

#include "display/graphics.h"
#include "display/message_screen.h"

int16_t message_y = MESSAGE_AREA_TOP;
char message_buffer[MESSAGE_COLUMNS + 1];

void clear_message_area() {
    setfillstyle(SOLID_FILL, BLACK);
    bar(1, MESSAGE_AREA_TOP, SCREEN_WIDTH, SCREEN_HEIGHT);
    forget_message_lines();
}

void new_line() {
    transcript_line_end();
    message_y = static_cast<int16_t>(message_y + textheight("H") + 2);
    if (message_y > MESSAGE_LAST_LINE) {
        clear_message_area();
        message_y = MESSAGE_AREA_TOP;
    }
    moveto(1, message_y);
}

void message(const char* text) {
    setcolor(WHITE);
    outtext(text);
    new_line();
}
