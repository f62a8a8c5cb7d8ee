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

// Once window is open: a connection to its X server that breaks calls on_display_lost, on the
// thread that found it, and the process goes on. The X calls on the window's connection then
// return at once without doing anything; a thread that finds SDL's other connection broken (as
// SDL shuts down) never returns. So the program is to make no more SDL calls after it, and to
// wait for that thread no more.
// True when the window is guarded so: the main thread then waits for the window's events with
// wait_x11_events, and the other threads wake it with wake_x11_wait, never with an SDL event.
// False, with nothing done, for a window of another video system, or where the X library cannot
// be told to go on (before version 1.7).
bool guard_x11_display(SDL_Window* window, void (*on_display_lost)());

// On the main thread, in place of SDL_WaitEventTimeout (whose wake-up from other threads goes
// over SDL's second X connection: the thread that finds that one broken keeps it locked, so
// every other thread that calls on it hangs): sends what the window's connection has to send,
// and returns when the X server has sent something, when wake_x11_wait is called, or after
// timeout_ms. The events are then SDL_PollEvent's.
void wait_x11_events(int timeout_ms);
// From any thread, once guard_x11_display has returned true.
void wake_x11_wait();

// False when window is an X11 window that no longer exists on its server. SDL's own teardown of
// such a window waits for an event that never comes, so it must be left alone then. True for
// every window of another video system.
bool x11_window_exists(SDL_Window* window);
