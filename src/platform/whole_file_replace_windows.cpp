// A file written whole on Windows: the new content goes into a file beside it (its name with
// ".new"), made durable, and MoveFileEx then puts it in the file's place in one step, so that a
// kill before leaves the old content and one after the new. (A file that another program holds
// open cannot be replaced so; the game's own holds its file open only while reading it at the
// start.)
#include "platform/whole_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include "platform/system_io.h"

namespace {

std::string beside(const std::string& path) { return path + ".new"; }

int open_beside(const std::string& path) {
    return _open(beside(path).c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | OWN_FILE_FLAGS,
                 _S_IREAD | _S_IWRITE);
}

bool write_all(int fd, const uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const int n = _write(fd, data + done, static_cast<unsigned>(size - done));
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

bool can_write_whole_file(const std::string& path, std::string& why) {
    const int fd = open_beside(path);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    _close(fd);
    _unlink(beside(path).c_str());
    return true;
}

bool write_whole_file(const std::string& path, const uint8_t* data, size_t size, std::string& why) {
    const int fd = open_beside(path);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    const bool written = write_all(fd, data, size) && _commit(fd) == 0;
    const int error = errno;
    _close(fd);
    if (written && MoveFileExA(beside(path).c_str(), path.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    why = written ? "the new file could not take its place (Windows error " +
                        std::to_string(GetLastError()) + ")"
                  : std::strerror(error);
    _unlink(beside(path).c_str());
    return false;
}
