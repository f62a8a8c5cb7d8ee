// The message area's lines as text since it was last cleared, and the copy of the whole area
// that a saved game keeps.
#include "display/message_screen.h"

#include <cstring>

#include "display/message_area.h"
#include "display/platform.h"

namespace {

struct KeptLines {
    int16_t count = 0;
    char lines[KEPT_LINES][KEPT_LINE_SIZE] = {};
    char open_line[KEPT_LINE_SIZE] = {};
};
KeptLines kept;

// Appends as much as there is room for; the rest of an overlong line is not kept.
void append_text(char* line, const char* text) {
    const size_t length = std::strlen(line);
    std::strncat(line, text, KEPT_LINE_SIZE - 1 - length);
}

bool ended_within(const char* text) { return std::memchr(text, 0, KEPT_LINE_SIZE) != nullptr; }

} // namespace

void keep_message_text(const char* text) { append_text(kept.open_line, text); }

// More lines than the area holds come only from text drawn at a line left behind; the oldest
// then gives way.
void keep_message_line_end() {
    if (kept.count == KEPT_LINES) {
        std::memmove(kept.lines[0], kept.lines[1], sizeof kept.lines - sizeof kept.lines[0]);
        --kept.count;
    }
    std::memcpy(kept.lines[kept.count++], kept.open_line, KEPT_LINE_SIZE);
    kept.open_line[0] = 0;
}

void forget_message_lines() { kept.count = 0; }

void copy_message_screen(MessageScreen& out) {
    copy_screen_rows(MESSAGE_AREA_TOP, MESSAGE_AREA_ROWS, out.pixels);
    out.draw = draw_settings();
    out.message_y = message_y;
    out.line_count = kept.count;
    std::memcpy(out.lines, kept.lines, sizeof out.lines);
    std::memcpy(out.open_line, kept.open_line, sizeof out.open_line);
}

bool message_screen_fits(const MessageScreen& screen) {
    if (screen.message_y < MESSAGE_AREA_TOP || screen.message_y > MESSAGE_LAST_LINE) return false;
    if (screen.line_count < 0 || screen.line_count > KEPT_LINES) return false;
    for (int i = 0; i < screen.line_count; ++i)
        if (!ended_within(screen.lines[i])) return false;
    return ended_within(screen.open_line);
}

void put_back_message_screen(const MessageScreen& screen) {
    put_screen_rows(MESSAGE_AREA_TOP, MESSAGE_AREA_ROWS, screen.pixels);
    set_draw_settings(screen.draw);
    message_y = screen.message_y;
    kept.count = screen.line_count;
    std::memcpy(kept.lines, screen.lines, sizeof kept.lines);
    std::memcpy(kept.open_line, screen.open_line, sizeof kept.open_line);
    Platform* const platform = current_platform();
    if (platform == nullptr) return;
    for (int i = 0; i < kept.count; ++i) {
        platform->message_text(kept.lines[i]);
        platform->message_line_end();
    }
    if (kept.open_line[0] != 0) platform->message_text(kept.open_line);
}
