// Surviving the window's destruction from outside (xkill -id, xdotool windowclose): on X11 that
// is a protocol error in the next call on the window, which by default ends the process with
// status 1 before the game can say farewell.
#pragma once

// Installs an X error handler that ignores errors and calls on_window_lost when the error says
// the window is gone. Call before SDL starts its X11 video, which keeps this handler as the one
// it chains to. Does nothing when the X library is not loaded.
void guard_x11_window(void (*on_window_lost)());
