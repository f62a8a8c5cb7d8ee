// Whole files through the record file's new file beside and its put in place.
#include "platform/whole_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/record_file.h"
#include "platform/system_io.h"

namespace {

bool write_all(int fd, const uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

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

bool can_write_whole_file(const std::string& path, std::string& why) {
    std::string made;
    const int fd = make_file_beside(resolved_path(path), made);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    close(fd);
    unlink(made.c_str());
    remove_files_left_beside(resolved_path(path));
    return true;
}

bool write_whole_file(const std::string& path, const uint8_t* data, size_t size, std::string& why) {
    const std::string real_path = resolved_path(path);
    std::string made;
    const int fd = make_file_beside(real_path, made);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat like;
    const bool ok =
        (stat(real_path.c_str(), &like) == 0 || fstat(fd, &like) == 0) && write_all(fd, data, size);
    if (ok && put_in_place(fd, made, real_path, like)) return true;
    why = std::strerror(errno);
    if (!ok) close(fd);
    unlink(made.c_str());
    return false;
}
