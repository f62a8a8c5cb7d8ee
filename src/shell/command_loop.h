// The command loop and the key reader.
#pragma once

// Reads at most four keys into buffer (6 bytes at least). When promotion_choice is set (the
// move prompt), a pawn move onto the last rank waits for one more key: S, L or T.
void read_keys(char* buffer, bool promotion_choice = false);
char* prompt_and_read(const char* prompt, char* buffer, bool promotion_choice = false);
[[noreturn]] void command_loop();
