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
