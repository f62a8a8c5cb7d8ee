// Surviving the window's destruction from outside (xkill -id, xdotool windowclose) and the loss
// of the X server: on X11 the first is a protocol error in the next call on the window, and the
// second an I/O error, each of which by default ends the process with status 1 before the game
// can say farewell.
#pragma once

#include <SDL.h>

// Installs X error handlers. Protocol errors are ignored; one that says the window is gone calls
// on_window_lost. A connection to the X server that breaks calls on_connection_lost, on the
// thread that found it, which must not return (the X library would end the process) and must
// make no more X calls. Call before SDL starts its X11 video, which keeps these handlers as the
// ones it chains to. Does nothing when the X library is not loaded.
void guard_x11_window(void (*on_window_lost)(), void (*on_connection_lost)());

// False when window is an X11 window that no longer exists on its server. SDL's own teardown of
// such a window waits for an event that never comes, so it must be left alone then. True for
// every window of another video system.
bool x11_window_exists(SDL_Window* window);
