// The console operations the game reads keys and writes the text screen with: a keyboard with
// the classic PC key codes, the text screen before the graphics screen opens and after it
// closes, and the calendar clock. They go through the installed platform.
#pragma once

#include <cstdint>

// Key codes as getch delivers them.
constexpr int16_t KEY_ENTER = 13;
constexpr int16_t KEY_BACKSPACE = 8;
constexpr int16_t KEY_ESCAPE = 27;

// Waits for a key without echo. A key without a character gives 0, then its scan code.
int16_t getch();
// 1: non-zero when a key is waiting (it stays waiting); 0: takes that key away.
int16_t bioskey(int16_t cmd);
// The text screen, used only before the graphics screen opens and after it closes.
void text_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void clrscr();
// Calendar time in whole seconds.
int32_t clock_seconds();

// Forgets the second half of a key without a character that was not read yet: a newly
// installed platform starts with no key of the last one.
void forget_pending_key();
