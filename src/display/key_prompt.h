// The key reader: a prompt in the message area and at most four keys with echo.
#pragma once

// The upper case of a letter typed in either case; other characters as they are.
constexpr char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Draws the prompt in LIGHTGRAY at the start of the current line and reads at most four keys
// with echo (Enter ends a shorter entry); then a new line, and the text upper-cased. When
// promotion_choice is set (the move prompt), a pawn move onto the last rank waits for one more
// key: the promotion piece's (PROMOTION_KEYS). buffer holds at least 6 bytes; returns it.
char* prompt_and_read(const char* prompt, char* buffer, bool promotion_choice = false);
