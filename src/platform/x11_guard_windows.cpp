// A Windows window destroyed from outside reaches SDL as a closed window: nothing to guard.
#include "platform/x11_guard.h"

void guard_x11_window(void (*)()) {}

void guard_x11_display(SDL_Window*, void (*)()) {}

bool x11_window_exists(SDL_Window*) { return true; }
