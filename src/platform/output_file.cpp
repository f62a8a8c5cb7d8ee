// Standard output's failures, said once, and where the user's files can be written.
#include "platform/output_file.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

std::atomic<bool> stdout_failed{false};
std::mutex stdout_mutex;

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
    std::fprintf(stderr, "zubro: cannot write to standard output: %s\n", std::strerror(error));
    std::fflush(stderr);
}

bool standard_output_has_failed() { return stdout_failed; }
