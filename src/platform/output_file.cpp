// Standard output's failures, said once, and where the user's files can be written.
#include "platform/output_file.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

std::atomic<bool> stdout_failed{false};
std::mutex stdout_mutex;
std::mutex text_screen_mutex;
FILE* open_text_line = nullptr; // the stream whose last text screen line has no line end yet

} // namespace

// Under node the WebAssembly build's files live in a file system in its own memory and are gone
// when it ends. (The page keeps its game record file there on purpose and reads it back.)
bool writes_user_files() {
#ifdef __EMSCRIPTEN__
    return EM_ASM_INT({
               return typeof process == 'object' && typeof process.versions == 'object' &&
                      typeof process.versions.node == 'string';
           }) == 0;
#else
    return true;
#endif
}

void write_standard_output(const std::string& text) {
    std::lock_guard<std::mutex> lock(stdout_mutex);
    if (stdout_failed) return;
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return;
    standard_output_failed(errno);
}

void standard_output_failed(int error) {
    if (stdout_failed.exchange(true)) return;
    say_diagnostic("zubro: cannot write to standard output: %s\n", std::strerror(error));
}

bool standard_output_has_failed() { return stdout_failed; }

bool write_text_screen(FILE* stream, const char* text) {
    std::lock_guard<std::mutex> lock(text_screen_mutex);
    const size_t length = std::strlen(text);
    if (length != 0) open_text_line = text[length - 1] == '\n' ? nullptr : stream;
    return std::fputs(text, stream) >= 0 && std::fflush(stream) == 0;
}

// Only a line open on standard error itself is ended: a text screen on standard output keeps
// its bytes as they were.
void say_diagnostic(const char* format, ...) {
    std::lock_guard<std::mutex> lock(text_screen_mutex);
    if (open_text_line == stderr) std::fputc('\n', stderr);
    open_text_line = nullptr;
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fflush(stderr);
}
