// Opening the user's output files without hanging, and standard output's failures.
#include "platform/output_file.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

std::atomic<bool> stdout_failed{false};
std::mutex stdout_mutex;

} // namespace

int open_output_file(const std::string& path, int flags, std::string& why) {
    const int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        const int error = errno;
        struct stat info;
        if (error == ENXIO && stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode))
            why = "no program is reading the FIFO";
        else
            why = std::strerror(error);
        return -1;
    }
    const int status = fcntl(fd, F_GETFL);
    if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) < 0) {
        why = std::strerror(errno);
        close(fd);
        return -1;
    }
    return fd;
}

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
