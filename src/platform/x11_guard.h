// Surviving the window's destruction from outside (xkill -id, xdotool windowclose) and the loss
// of the X server: on X11 the first is a protocol error in the next call on the window, and the
// second an I/O error, each of which by default ends the process with status 1 before the game
// can say farewell.
#pragma once

#include <SDL.h>

// Installs an X error handler that ignores errors and calls on_window_lost when the error says
// the window is gone. Call before SDL starts its X11 video, which keeps this handler as the one
// it chains to. Does nothing when the X library is not loaded.
void guard_x11_window(void (*on_window_lost)());

// Once window is open: a connection to its X server that breaks calls on_display_lost, on
// whichever thread found it (and maybe on more than one), and the process goes on. The X calls
// on the window's connection then return at once without doing anything; a thread that finds
// SDL's other connection broken (pushing an event) never returns. So the program is to make no
// more SDL calls after it, and push no events. Nothing for a window of another video system,
// or where the X library cannot be told to go on (before version 1.7).
void guard_x11_display(SDL_Window* window, void (*on_display_lost)());

// False when window is an X11 window that no longer exists on its server. SDL's own teardown of
// such a window waits for an event that never comes, so it must be left alone then. True for
// every window of another video system.
bool x11_window_exists(SDL_Window* window);
