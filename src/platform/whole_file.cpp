// Whole files, written through the safe file writer's new file beside.
#include "platform/whole_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/safe_file_system.h"
#include "platform/safe_file_writer.h"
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
    struct stat old;
    const bool there = stat(real_path.c_str(), &old) == 0; // else the new file's own mode
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (replace_through_new_file(real_path, -1, 0, text, there ? &old : nullptr) ==
        NewFileBeside::RENAMED)
        return true;
    why = std::strerror(errno);
    return false;
}
