// The X error handlers of the window platform. The X library is reached through the dynamic
// loader (it is already loaded as SDL's dependency), so the program does not link it itself.
#include "platform/x11_guard.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

namespace {

constexpr unsigned char BAD_WINDOW = 3;
constexpr unsigned char BAD_DRAWABLE = 9;

void (*window_lost)() = nullptr;
void (*connection_lost)() = nullptr;

using GetWindowAttributes = Status (*)(Display*, Window, XWindowAttributes*);
GetWindowAttributes get_window_attributes = nullptr;

int on_x_error(Display* /*display*/, XErrorEvent* error) {
    if ((error->error_code == BAD_WINDOW || error->error_code == BAD_DRAWABLE) &&
        window_lost != nullptr)
        window_lost();
    return 0;
}

// Never returns: the program ends through the handler, without the server.
int on_x_connection_lost(Display* /*display*/) {
    connection_lost();
    return 0;
}

} // namespace

void guard_x11_window(void (*on_window_lost)(), void (*on_connection_lost)()) {
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (x11 == nullptr) return;
    using SetHandler = XErrorHandler (*)(XErrorHandler);
    using SetIoHandler = XIOErrorHandler (*)(XIOErrorHandler);
    auto set_handler = reinterpret_cast<SetHandler>(dlsym(x11, "XSetErrorHandler"));
    auto set_io_handler = reinterpret_cast<SetIoHandler>(dlsym(x11, "XSetIOErrorHandler"));
    get_window_attributes =
        reinterpret_cast<GetWindowAttributes>(dlsym(x11, "XGetWindowAttributes"));
    if (set_handler == nullptr || set_io_handler == nullptr) return;
    window_lost = on_window_lost;
    connection_lost = on_connection_lost;
    set_handler(on_x_error);
    set_io_handler(on_x_connection_lost);
}

// A round trip to the server: the attributes of a window that is gone are an error (which the
// handler above takes), not an answer.
bool x11_window_exists(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (get_window_attributes == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return true;
    XWindowAttributes attributes;
    return get_window_attributes(info.info.x11.display, info.info.x11.window, &attributes) != 0;
}
