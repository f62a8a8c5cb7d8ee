// STUB: the window platform comes next.
#include <cstdlib>
#include "display/platforms.h"
void run_in_window(void (*)(), const std::string&) { std::exit(1); }
