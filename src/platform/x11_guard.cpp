// The X error handlers of the window platform, and its wait for the window's X events. The X
// library is reached through the dynamic loader (it is already loaded as SDL's dependency), so the
// program does not link it itself.
#include "platform/x11_guard.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <cstdint>
#include <dlfcn.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

constexpr unsigned char BAD_WINDOW = 3;
constexpr unsigned char BAD_DRAWABLE = 9;

void (*window_lost)() = nullptr;
void (*display_lost)() = nullptr;
Display* guarded_display = nullptr; // the window's, whose I/O errors return to the caller
int (*events_queued)(Display*, int) = nullptr;
int wake_fd = -1; // an eventfd the other threads wake the main thread's wait with

int on_x_error(Display* /*display*/, XErrorEvent* error) {
    if ((error->error_code == BAD_WINDOW || error->error_code == BAD_DRAWABLE) &&
        window_lost != nullptr)
        window_lost();
    return 0;
}

// SDL holds a second connection of its own, for waking its event loop from other threads, which
// the program's wait leaves alone (see wait_x11_events) but SDL still calls on as it shuts down.
// After an I/O error on that one the X library would end the process; so the thread that found
// it stays here, and the program ends from the others.
int on_connection_lost(Display* display) {
    display_lost();
    if (display == guarded_display) return 0;
    for (;;) pause();
}

// In place of ending the process: the X library then returns to its caller, the display marked
// as gone.
void go_on(Display* /*display*/, void* /*data*/) {}

void* x11_library() { return dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD); }

// The window's X display and window; false for a window of another video system.
bool x11_handles(SDL_Window* window, Display*& display, Window& x_window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    x_window = info.info.x11.window;
    return true;
}

} // namespace

void guard_x11_window(void (*on_window_lost)()) {
    void* x11 = x11_library();
    if (x11 == nullptr) return;
    using SetHandler = XErrorHandler (*)(XErrorHandler);
    auto set_handler = reinterpret_cast<SetHandler>(dlsym(x11, "XSetErrorHandler"));
    if (set_handler == nullptr) return;
    window_lost = on_window_lost;
    set_handler(on_x_error);
}

bool guard_x11_display(SDL_Window* window, void (*on_display_lost)()) {
    void* x11 = x11_library();
    Display* display = nullptr;
    Window x_window = 0;
    if (x11 == nullptr || !x11_handles(window, display, x_window)) return false;
    using SetIoHandler = XIOErrorHandler (*)(XIOErrorHandler);
    using SetExitHandler = void (*)(Display*, XIOErrorExitHandler, void*);
    using EventsQueued = int (*)(Display*, int);
    auto set_io_handler = reinterpret_cast<SetIoHandler>(dlsym(x11, "XSetIOErrorHandler"));
    auto set_exit_handler = reinterpret_cast<SetExitHandler>(dlsym(x11, "XSetIOErrorExitHandler"));
    auto queued = reinterpret_cast<EventsQueued>(dlsym(x11, "XEventsQueued"));
    if (set_io_handler == nullptr || set_exit_handler == nullptr || queued == nullptr) return false;
    wake_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake_fd < 0) return false;
    events_queued = queued;
    display_lost = on_display_lost;
    guarded_display = display;
    set_exit_handler(display, go_on, nullptr);
    set_io_handler(on_connection_lost);
    return true;
}

// Events the X library has read already wait in its queue, where the connection's descriptor
// does not show them; XEventsQueued sends the requests written so far, and reads what has come.
// After the display is lost it returns at once (the handlers above), and the descriptor is
// readable: the wait ends, and the caller finds the display gone.
void wait_x11_events(int timeout_ms) {
    if (events_queued(guarded_display, QueuedAfterFlush) > 0) return;
    pollfd ready[] = {{ConnectionNumber(guarded_display), POLLIN, 0}, {wake_fd, POLLIN, 0}};
    if (poll(ready, 2, timeout_ms) <= 0 || ready[1].revents == 0) return;
    uint64_t wakes = 0;
    [[maybe_unused]] const ssize_t got = read(wake_fd, &wakes, sizeof wakes);
}

void wake_x11_wait() {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t put = write(wake_fd, &one, sizeof one);
}

// A round trip to the server: the attributes of a window that is gone are an error (which the
// handler above takes), not an answer.
bool x11_window_exists(SDL_Window* window) {
    void* x11 = x11_library();
    Display* display = nullptr;
    Window x_window = 0;
    if (x11 == nullptr || !x11_handles(window, display, x_window)) return true;
    using GetAttributes = Status (*)(Display*, Window, XWindowAttributes*);
    auto get_attributes = reinterpret_cast<GetAttributes>(dlsym(x11, "XGetWindowAttributes"));
    XWindowAttributes attributes;
    return get_attributes == nullptr || get_attributes(display, x_window, &attributes) != 0;
}
