// The window's keyboard. F11 and Alt+Enter belong to the window (full screen and back), as in
// most programs; they never reach the game, so Alt+Enter is not an Enter at the prompt.
#include "platform/sdl_keys.h"

#include "display/console.h"
#include "display/graphics.h"

namespace {

constexpr int EXTENDED = 0x100;

// The PC scan code of a key without a character, 0 for a key that is neither that nor one of
// the control keys.
int scan_code(SDL_Keycode key) {
    switch (key) {
    case SDLK_UP:
        return 72;
    case SDLK_DOWN:
        return 80;
    case SDLK_LEFT:
        return 75;
    case SDLK_RIGHT:
        return 77;
    case SDLK_HOME:
        return 71;
    case SDLK_END:
        return 79;
    case SDLK_PAGEUP:
        return 73;
    case SDLK_PAGEDOWN:
        return 81;
    case SDLK_INSERT:
        return 82;
    case SDLK_DELETE:
        return 83;
    case SDLK_F12:
        return 134;
    default:
        break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F10) return 59 + (key - SDLK_F1);
    return 0;
}

WindowKey game_key(int key) { return {WindowKey::GAME_KEY, key}; }

bool is_enter(SDL_Keycode key) { return key == SDLK_RETURN || key == SDLK_KP_ENTER; }

// What the game reads of typed characters: the letters of its commands, moves and answers, the
// digits of squares and depths, and the editor's '.' for an empty square.
bool game_reads(int code) {
    const bool letter = (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
    return letter || (code >= '0' && code <= '9') || code == '.';
}

} // namespace

WindowKey translate_key(const SDL_KeyboardEvent& event) {
    const SDL_Keysym& key = event.keysym;
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;
    const bool alt = (key.mod & KMOD_ALT) != 0;
    if ((ctrl && (key.sym == SDLK_c || key.sym == SDLK_PAUSE)) || key.sym == SDLK_CANCEL)
        return {WindowKey::BREAK, 0};
    // A held key repeats; the switch happens once for each press.
    if (key.sym == SDLK_F11 || (alt && is_enter(key.sym)))
        return event.repeat != 0 ? WindowKey{} : WindowKey{WindowKey::TOGGLE_FULLSCREEN, 0};
    if (is_enter(key.sym)) return game_key(KEY_ENTER);
    switch (key.sym) {
    case SDLK_BACKSPACE:
        return game_key(KEY_BACKSPACE);
    case SDLK_ESCAPE:
        return game_key(KEY_ESCAPE);
    case SDLK_TAB:
        return game_key('\t');
    default:
        break;
    }
    const int scan = scan_code(key.sym);
    if (scan != 0) return game_key(EXTENDED | scan);
    return {};
}

int character_code(const char* text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    if (s[0] < 0x80) return s[0];
    if ((s[0] & 0xE0) == 0xC0 && (s[1] & 0xC0) == 0x80) {
        const int code = ((s[0] & 0x1F) << 6) | (s[1] & 0x3F);
        return code < 256 ? code : 0;
    }
    return 0;
}

int number_row_digit(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return '1' + (scancode - SDL_SCANCODE_1);
    return scancode == SDL_SCANCODE_0 ? '0' : 0;
}

int typed_key(const char* text, int digit) {
    const int code = character_code(text);
    if (digit != 0 && text[0] != 0 && !game_reads(code)) return digit;
    return code;
}
