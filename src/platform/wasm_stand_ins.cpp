// What the WebAssembly build has no means for, in place of the native files. No signal reaches a
// WebAssembly program: Ctrl-C in a terminal ends node itself, and the page hands its breaks to the
// browser platform. It starts no other programs. And there is no libpng to write a screenshot
// with.
#include <cstdio>

#include "platform/break_watch.h"
#include "platform/intro_program.h"
#include "platform/png_writer.h"

void start_break_watch(void (*)()) {}

// Nor does it start other programs.
void run_intro_program(const char*) {}
void end_intro_program() {}

// So a screenshot asked for is refused before the game starts.
bool screenshot_writable(const std::string&, std::string& why) {
    why = "this build writes no screenshots";
    return false;
}

bool save_screenshot(const std::string& path) {
    std::fprintf(stderr, "zubro: %s not written: this build writes no screenshots\n", path.c_str());
    return false;
}
