// STUB: the headless platform comes next.
#include "display/platforms.h"
std::unique_ptr<Platform> make_headless_platform(const std::string&) { return nullptr; }
