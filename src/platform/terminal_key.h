// One key from the terminal, for the window platform when it has no window (the graphics error's
// "press a key"). On a terminal any key counts, not only Enter: the terminal leaves line mode
// while it waits and gets it back afterwards. From a pipe or file one byte is one key.
#pragma once

// Waits for one byte of standard input; a line feed and the end of the input count as Enter.
int read_terminal_key();
// Gives the terminal its line mode back if a wait left it without (the program may end from
// another thread, by Ctrl-C, while the wait goes on). Safe to call at any time.
void restore_terminal();
