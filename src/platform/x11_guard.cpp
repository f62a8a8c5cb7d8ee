// The X error handler of the window platform. The X library is reached through the dynamic
// loader (it is already loaded as SDL's dependency), so the program does not link it itself.
#include "platform/x11_guard.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

namespace {

constexpr unsigned char BAD_WINDOW = 3;
constexpr unsigned char BAD_DRAWABLE = 9;

void (*window_lost)() = nullptr;

int on_x_error(Display* /*display*/, XErrorEvent* error) {
    if ((error->error_code == BAD_WINDOW || error->error_code == BAD_DRAWABLE) &&
        window_lost != nullptr)
        window_lost();
    return 0;
}

} // namespace

void guard_x11_window(void (*on_window_lost)()) {
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (x11 == nullptr) return;
    using SetHandler = XErrorHandler (*)(XErrorHandler);
    auto set_handler = reinterpret_cast<SetHandler>(dlsym(x11, "XSetErrorHandler"));
    if (set_handler == nullptr) return;
    window_lost = on_window_lost;
    set_handler(on_x_error);
}
