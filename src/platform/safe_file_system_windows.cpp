// The Windows forms of what the safe file writer needs. The lock is LockFileEx's on the whole
// file. The files are opened so that another may take their name while they are open
// (open_output_file shares them for deletion), so a text written again goes into a new file
// beside the old one, which then takes its name (MoveFileEx), as on the POSIX systems.
#include "platform/safe_file_system.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <windows.h>

#include "platform/windows_text.h"

namespace {

constexpr int LOCK_POLL_MS = 10;
constexpr size_t RANDOM_PART = 6; // letters that make the new file's name its own
constexpr int NAME_TRIES = 100;

struct Place {
    std::string dir;  // the folder, with its separator at the end; empty for the current one
    std::string name; // the file's own name
};

Place place_of(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos) return {"", path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// The file's identity: its volume and index, the same for every name and handle of it.
bool file_id(HANDLE file, BY_HANDLE_FILE_INFORMATION& info) {
    return file != INVALID_HANDLE_VALUE && GetFileInformationByHandle(file, &info) != 0;
}

int errno_of(DWORD error) {
    switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    default:
        return EIO;
    }
}

// Windows 10's rename that replaces a file still open elsewhere, as the POSIX systems' rename
// does: the old form is held open (and locked) by this run while its new form takes the name.
// The new name is the file's own within its folder. (The struct of FileRenameInfoEx, by hand:
// the headers give it only to programs for that Windows alone.)
struct RenameInfo {
    DWORD flags;
    HANDLE root;
    DWORD length; // of the name, in bytes
    WCHAR name[MAX_PATH];
};
constexpr DWORD REPLACE_IF_EXISTS = 0x1, POSIX_SEMANTICS = 0x2;
constexpr int FILE_RENAME_INFO_EX = 22;

bool rename_replacing_open_file(const std::string& made, const std::string& name) {
    const std::wstring new_name = wide(name);
    if (new_name.size() >= MAX_PATH) return false;
    const HANDLE file = CreateFileW(wide(made).c_str(), DELETE | SYNCHRONIZE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    RenameInfo info{};
    info.flags = REPLACE_IF_EXISTS | POSIX_SEMANTICS;
    info.length = static_cast<DWORD>(new_name.size() * sizeof(WCHAR));
    new_name.copy(info.name, new_name.size());
    const bool renamed = SetFileInformationByHandle(
                             file, static_cast<FILE_INFO_BY_HANDLE_CLASS>(FILE_RENAME_INFO_EX),
                             &info, sizeof info) != 0;
    const DWORD error = GetLastError();
    CloseHandle(file);
    SetLastError(error);
    return renamed;
}

} // namespace

std::string resolved_path(const std::string& path) {
    wchar_t* resolved = _wfullpath(nullptr, wide(path).c_str(), 0);
    const std::string result = resolved != nullptr ? utf8(resolved) : path;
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

bool is_file_named(int fd, const std::string& path) {
    const HANDLE named =
        CreateFileW(wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    BY_HANDLE_FILE_INFORMATION held, now;
    const bool same =
        file_id(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), held) && file_id(named, now) &&
        held.dwVolumeSerialNumber == now.dwVolumeSerialNumber &&
        held.nFileIndexHigh == now.nFileIndexHigh && held.nFileIndexLow == now.nFileIndexLow;
    if (named != INVALID_HANDLE_VALUE) CloseHandle(named);
    return same;
}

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

std::string new_file_prefix(const std::string& path) {
    return "." + place_of(path).name + ".zubro-";
}

int make_file_beside(const std::string& path, std::string& made) {
    static constexpr char LETTERS[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    unsigned seed = GetTickCount() ^ (GetCurrentProcessId() << 16);
    for (int attempt = 0; attempt < NAME_TRIES; ++attempt) {
        std::string random;
        for (size_t i = 0; i < RANDOM_PART; ++i) {
            seed = seed * 1103515245u + 12345u;
            random += LETTERS[(seed >> 16) % (sizeof LETTERS - 1)];
        }
        made = place_of(path).dir + new_file_prefix(path) + random;
        const HANDLE file = CreateFileW(wide(made).c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            errno = errno_of(GetLastError());
            if (errno == EEXIST) continue;
            return -1;
        }
        const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR | _O_BINARY);
        if (fd < 0) CloseHandle(file);
        return fd;
    }
    return -1;
}

// Windows keeps no POSIX mode or owner: the new file gets the folder's permissions, as any new
// file there does.
bool give_mode_sync_and_close(int fd, const struct stat&) {
    const bool synced = _commit(fd) == 0;
    const int error = errno;
    if (_close(fd) != 0 && synced) return false;
    if (!synced) errno = error;
    return synced;
}

// A file open elsewhere (as the old form is here) is replaced by Windows 10's rename; a system
// without it gets the classic one, which replaces a file that nothing holds open.
bool rename_over(const std::string& made, const std::string& path) {
    if (rename_replacing_open_file(made, place_of(path).name)) return true;
    if (MoveFileExW(wide(made).c_str(), wide(path).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0)
        return true;
    errno = errno_of(GetLastError());
    return false;
}

void remove_files_left_beside(const std::string& path) {
    const Place place = place_of(path);
    const std::string prefix = new_file_prefix(path);
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(wide(place.dir + prefix + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = utf8(found.cFileName);
        if (name.size() == prefix.size() + RANDOM_PART && name.rfind(prefix, 0) == 0)
            DeleteFileW(wide(place.dir + name).c_str());
    } while (FindNextFileW(search, &found) != 0);
    FindClose(search);
}
