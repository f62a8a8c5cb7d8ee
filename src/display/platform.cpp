// The one installed platform.
#include "display/platform.h"

#include "display/console.h"
#include "display/program_end.h"

namespace {

Platform* the_platform = nullptr;

} // namespace

void set_platform(Platform* platform) {
    the_platform = platform;
    forget_pending_key();
    forget_ending();
}

Platform* current_platform() { return the_platform; }
