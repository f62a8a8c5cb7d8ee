// The POSIX forms of the system's services the program's files and standard streams need.
#include "platform/system_io.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

const int OWN_FILE_FLAGS = O_CLOEXEC | O_NOCTTY;
const char* const OWN_FILE_WRITE_MODE = "we";
const char PATH_LIST_SEPARATOR = ':';

bool is_program_file(const char* path) {
    struct stat info;
    return stat(path, &info) == 0 && S_ISREG(info.st_mode) && access(path, X_OK) == 0;
}

bool local_time(std::time_t when, std::tm& local) { return localtime_r(&when, &local) != nullptr; }

bool standard_input_ready() {
    pollfd in{STDIN_FILENO, POLLIN, 0};
    return poll(&in, 1, 0) > 0;
}

void use_binary_standard_streams() {}

int open_output_file(const std::string& path, int flags, std::string& why) {
    const int fd = open(path.c_str(), flags | O_NONBLOCK | OWN_FILE_FLAGS, 0666);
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

void connect_standard_streams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        // The lowest free number: this one, as the lower ones are open by now. Read-only, so
        // that a write to it fails (EBADF) as it did on the closed stream.
        const int held = open("/dev/null", O_RDONLY);
        if (held >= 0 && held != fd) {
            dup2(held, fd);
            close(held);
        }
    }
}

bool names_standard_output(const std::string& path) {
    struct stat file;
    struct stat out;
    if (stat(path.c_str(), &file) != 0 || fstat(STDOUT_FILENO, &out) != 0) return false;
    if (file.st_dev != out.st_dev || file.st_ino != out.st_ino) return false;
    return !S_ISCHR(file.st_mode) || isatty(STDOUT_FILENO) != 0;
}

void ignore_broken_pipes() { std::signal(SIGPIPE, SIG_IGN); }

std::vector<std::string> program_arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}
