// A Windows window destroyed from outside reaches SDL as a closed window: nothing to guard.
#include "platform/x11_guard.h"

void guard_x11_window(void (*)()) {}

bool guard_x11_display(SDL_Window*, void (*)()) { return false; }

void wait_x11_events(int) {}

void wake_x11_wait() {}

bool x11_window_exists(SDL_Window*) { return true; }
