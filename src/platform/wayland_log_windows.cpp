// Windows has no Wayland client library to quiet.
#include "platform/wayland_log.h"

void quiet_wayland_log(bool) {}
