// The Wayland client library's messages while SDL looks for a display. SDL tries Wayland even
// on an X11 desktop or with no display at all, and the library then prints its own complaints
// ("XDG_RUNTIME_DIR is invalid or not set") on standard error, beside the program's own reason.
#pragma once

// Installs a log handler that drops the library's messages while quiet is set and passes them
// on to standard error otherwise, so that a running Wayland window still reports its errors.
// Does nothing when the library is not loaded.
void quiet_wayland_log(bool quiet);
