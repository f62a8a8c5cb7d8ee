// A file read whole, the same on every system; writing one goes through the safe file
// writer's new file beside (whole_file_replace.cpp).
#include "platform/whole_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system_io.h"

namespace {

// Opening a FIFO for reading waits for a program to write it, and a terminal's read waits for
// its keys: the file is opened without waiting, and read only once it shows to be a plain file.
#ifdef O_NONBLOCK
constexpr int WITHOUT_WAITING = O_NONBLOCK;
#else
constexpr int WITHOUT_WAITING = 0; // Windows: no FIFO to wait for
#endif

const char* kind_of(const struct stat& info) {
    if (S_ISDIR(info.st_mode)) return "a folder";
    if (S_ISFIFO(info.st_mode)) return "a FIFO";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "a device";
    return "a special file"; // a socket, say
}

} // namespace

FileRead read_whole_file(const std::string& path, size_t limit, std::string& out,
                         std::string& why) {
    out.clear();
    const int fd = open(path.c_str(), O_RDONLY | WITHOUT_WAITING | OWN_FILE_FLAGS);
    if (fd < 0) {
        if (errno == ENOENT) return FileRead::MISSING;
        why = std::strerror(errno);
        return FileRead::FAILED;
    }
    struct stat info;
    if (fstat(fd, &info) != 0) {
        why = std::strerror(errno);
        close(fd);
        return FileRead::FAILED;
    }
    if (!S_ISREG(info.st_mode)) {
        why = kind_of(info);
        close(fd);
        return FileRead::NOT_A_FILE;
    }
    char chunk[1 << 16];
    while (out.size() <= limit) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            close(fd);
            return FileRead::FAILED;
        }
        if (n == 0) break;
        out.append(chunk, static_cast<size_t>(n));
    }
    close(fd);
    if (out.size() > limit) out.resize(limit + 1);
    return FileRead::READ;
}
