// The Windows forms of what the safe file writer needs. The lock is LockFileEx's on the whole
// file. A file that other runs may hold open cannot be replaced under its name on Windows, so no
// new file is made: a text written again goes after its old form, and both stay.
#include "platform/safe_file_system.h"

#include <cerrno>
#include <cstdlib>
#include <io.h>
#include <windows.h>

namespace {

constexpr int LOCK_POLL_MS = 10;

} // namespace

std::string resolved_path(const std::string& path) {
    char* resolved = _fullpath(nullptr, path.c_str(), 0);
    const std::string result = resolved != nullptr ? resolved : path;
    std::free(resolved);
    return result;
}

bool lock_whole_file(int fd, int wait_ms) {
    const HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    for (int waited = 0; waited < wait_ms; waited += LOCK_POLL_MS) {
        OVERLAPPED whole{};
        if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                       MAXDWORD, &whole))
            return true;
        if (GetLastError() != ERROR_LOCK_VIOLATION) return true; // no locks here: unlocked
        Sleep(LOCK_POLL_MS);
    }
    return false;
}

// Nothing puts another file in its place here.
bool is_file_named(int, const std::string&) { return true; }

bool read_file_at(int fd, off_t at, char* out, size_t size) {
    if (_lseeki64(fd, at, SEEK_SET) < 0) return false;
    size_t done = 0;
    while (done < size) {
        const int n = _read(fd, out + done, static_cast<unsigned>(size - done));
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string new_file_prefix(const std::string&) { return ""; }

int make_file_beside(const std::string&, std::string&) {
    errno = EACCES;
    return -1;
}

bool give_mode_sync_and_close(int fd, const struct stat&) {
    _close(fd);
    errno = ENOSYS;
    return false;
}

bool rename_over(const std::string&, const std::string&) {
    errno = ENOSYS;
    return false;
}

void remove_files_left_beside(const std::string&) {}
