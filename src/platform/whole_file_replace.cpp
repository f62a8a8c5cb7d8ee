// A file written whole, through the safe file writer's new file beside: made durable, then
// renamed over the file (on Windows by the rename that may replace an open file, else MoveFileEx).
#include "platform/whole_file.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/safe_file_system.h"
#include "platform/safe_file_writer.h"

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
