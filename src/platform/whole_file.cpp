// A file read whole, the same on every system; writing one goes through the safe file
// writer's new file beside (whole_file_replace.cpp).
#include "platform/whole_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/system_io.h"

FileRead read_whole_file(const std::string& path, size_t limit, std::string& out,
                         std::string& why) {
    out.clear();
    const int fd = open(path.c_str(), O_RDONLY | OWN_FILE_FLAGS);
    if (fd < 0) {
        if (errno == ENOENT) return FileRead::MISSING;
        why = std::strerror(errno);
        return FileRead::FAILED;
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
