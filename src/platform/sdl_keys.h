// What a key pressed or a text typed in the SDL window means: a key for the game in the classic
// PC codes, a break, the switch between window and full screen, or nothing.
#pragma once

#include <SDL.h>

struct WindowKey {
    enum Action { NONE, GAME_KEY, BREAK, TOGGLE_FULLSCREEN };
    Action action = NONE;
    int key = 0; // for GAME_KEY: a character code 1..255, or 0x100 | scan code
};

// A key press. Characters arrive as text (below), so only keys without one are game keys here.
WindowKey translate_key(const SDL_KeyboardEvent& event);

// The first character of UTF-8 text, when it is one of the 255 character codes; 0 otherwise.
int character_code(const char* text);

// The digit of a key of the number row, found by its place on the keyboard whatever the layout
// prints on it; 0 for any other key.
int number_row_digit(SDL_Scancode scancode);

// The key that typed text gives the game. Letters and the rest follow the layout, but a key of
// the number row (`digit`, from number_row_digit of the key pressed just before the text) gives
// its digit when the layout's character there is none the game reads: the Czech and Slovak
// layouts give + e-caron s-caron ... without Shift, the French one & e-acute " ..., so that the
// keys e 2 e 4 play e2e4 without Shift. 0 when the text gives no key.
int typed_key(const char* text, int digit);
