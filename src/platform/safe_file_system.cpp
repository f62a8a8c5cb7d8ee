// The POSIX forms of what the safe file writer needs: flock, the file's device and inode, and
// a new file made with mkostemp that takes the name by rename.
#include "platform/safe_file_system.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr int LOCK_POLL_MS = 10;
constexpr size_t RANDOM_PART = 6; // the XXXXXX of mkostemp

struct Place {
    std::string dir;
    std::string name;
};

Place place_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

} // namespace

std::string resolved_path(const std::string& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    const std::string result = resolved != nullptr ? resolved : path;
    std::free(resolved);
    return result;
}

bool lock_whole_file(int fd, int wait_ms) {
    for (int waited = 0; waited < wait_ms; waited += LOCK_POLL_MS) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return true; // a file system without locks: written unlocked
        usleep(LOCK_POLL_MS * 1000);
    }
    return false;
}

bool is_file_named(int fd, const std::string& path) {
    struct stat held, named;
    return fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

bool read_file_at(int fd, off_t at, char* out, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = pread(fd, out + done, size - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string new_file_prefix(const std::string& path) {
    return "." + place_of(path).name + ".zubro-";
}

int make_file_beside(const std::string& path, std::string& made) {
    made = place_of(path).dir + "/" + new_file_prefix(path) + std::string(RANDOM_PART, 'X');
    return mkostemp(made.data(), O_CLOEXEC);
}

bool give_mode_sync_and_close(int fd, const struct stat& like) {
    // The old file's owner where this run may give a file away (as root), and its mode.
    [[maybe_unused]] const int owned = fchown(fd, like.st_uid, like.st_gid);
    const bool ok = fchmod(fd, like.st_mode & 07777) == 0 && fsync(fd) == 0;
    const int error = errno;
    if (close(fd) != 0 && ok) return false;
    if (!ok) errno = error;
    return ok;
}

bool rename_over(const std::string& made, const std::string& path) {
    return rename(made.c_str(), path.c_str()) == 0;
}

void remove_files_left_beside(const std::string& path) {
    const std::string prefix = new_file_prefix(path);
    DIR* dir = opendir(place_of(path).dir.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() == prefix.size() + RANDOM_PART && name.rfind(prefix, 0) == 0)
            unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}
