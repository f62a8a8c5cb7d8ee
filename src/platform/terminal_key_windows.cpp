// One key from the console (any key, without echo), or one byte from a pipe or file.
#include "platform/terminal_key.h"

#include <cstdio>
#include <io.h>
#include <windows.h>

#include "display/console.h"
#include "display/graphics.h"

namespace {

bool is_modifier(WORD key) { return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU; }

// The console's next key pressed, read as an event, so that no Enter is needed and nothing is
// echoed. A key without a character (an arrow, a function key) counts as the Escape that begins
// it in a POSIX terminal; a console that can no longer be read, as Enter.
int read_console_key(HANDLE console) {
    INPUT_RECORD record;
    DWORD count = 0;
    while (ReadConsoleInputW(console, &record, 1, &count) != 0 && count == 1) {
        if (record.EventType != KEY_EVENT || record.Event.KeyEvent.bKeyDown == 0) continue;
        const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
        if (is_modifier(key.wVirtualKeyCode)) continue;
        const wchar_t character = key.uChar.UnicodeChar;
        if (character == L'\r') return KEY_ENTER;
        if (character == 0 || character > 0xFF) return KEY_ESCAPE;
        return static_cast<int>(character);
    }
    return KEY_ENTER;
}

} // namespace

// The console's input mode is never changed.
void restore_terminal() {}

int read_terminal_key() {
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(in, &mode) != 0) return read_console_key(in);
    unsigned char got = 0;
    if (_read(_fileno(stdin), &got, 1) != 1 || got == '\n') return KEY_ENTER;
    return got;
}
