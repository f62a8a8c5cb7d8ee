// The library is reached through the dynamic loader (SDL has already loaded it), so the program
// does not link it itself.
#include "platform/wayland_log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <dlfcn.h>

namespace {

std::atomic<bool> quiet_now{false};

void on_wayland_log(const char* format, va_list args) {
    if (quiet_now) return;
    std::vfprintf(stderr, format, args);
}

} // namespace

void quiet_wayland_log(bool quiet) {
    quiet_now = quiet;
    static bool installed = false;
    if (installed) return;
    void* wayland = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (wayland == nullptr) return;
    using Handler = void (*)(const char*, va_list);
    using SetHandler = void (*)(Handler);
    auto set_handler = reinterpret_cast<SetHandler>(dlsym(wayland, "wl_log_set_handler_client"));
    if (set_handler == nullptr) return;
    set_handler(on_wayland_log);
    installed = true;
}
