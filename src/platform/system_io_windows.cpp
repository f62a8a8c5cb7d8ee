// The Windows forms of the system's services the program's files and standard streams need.
#include "platform/system_io.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <shellapi.h>

#include "platform/windows_text.h"

namespace {

bool usable(DWORD which) {
    const HANDLE h = GetStdHandle(which);
    return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

// The stream, its descriptor n and the standard handle `which` on the file named.
void reopen(FILE* stream, int n, const wchar_t* name, const wchar_t* mode, DWORD which) {
    if (_wfreopen(name, mode, stream) == nullptr) return;
    if (_fileno(stream) != n) _dup2(_fileno(stream), n);
    SetStdHandle(which, reinterpret_cast<HANDLE>(_get_osfhandle(n)));
}

// Where standard error goes when nobody would see it: a file of its own that goes with the
// process, its text shown in a message box at the end of a start that failed.
std::wstring unseen_errors;

void show_unseen_errors() {
    std::fflush(stderr);
    const HANDLE file = CreateFileW(unseen_errors.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    std::string text;
    char chunk[4096];
    DWORD n = 0;
    while (ReadFile(file, chunk, sizeof chunk, &n, nullptr) && n > 0) text.append(chunk, n);
    CloseHandle(file);
    if (!text.empty()) MessageBoxW(nullptr, wide(text).c_str(), L"ZUBRO", MB_OK | MB_ICONERROR);
}

void keep_unseen_errors() {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) return;
    unseen_errors =
        std::wstring(folder) + L"zubro-" + std::to_wstring(GetCurrentProcessId()) + L"-errors.txt";
    const HANDLE file =
        CreateFileW(unseen_errors.c_str(), GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
    if (fd < 0) return;
    reopen(stderr, 2, L"NUL", L"wb", STD_ERROR_HANDLE);
    _dup2(fd, _fileno(stderr));
    if (_fileno(stderr) != 2) _dup2(fd, 2);
    _close(fd);
    SetStdHandle(STD_ERROR_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(2)));
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    std::atexit(show_unseen_errors);
}

} // namespace

// _O_NOINHERIT keeps the file from a program started by this one; _O_BINARY keeps each line
// feed a line feed alone, as the files have it on every system.
const int OWN_FILE_FLAGS = _O_NOINHERIT | _O_BINARY;
const char* const OWN_FILE_WRITE_MODE = "wbN";
const char PATH_LIST_SEPARATOR = ';';

// Windows runs a file by its name (.exe), not by a permission bit.
bool is_program_file(const char* path) {
    struct stat info;
    return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

bool local_time(std::time_t when, std::tm& local) { return localtime_s(&local, &when) == 0; }

// A pipe tells how many bytes wait in it (a broken one, the end, is ready: the read sees the end
// at once), and a file never makes a read wait. A console's input comes line by line only after
// Enter, so it counts as not ready: the program does not wait on it while it computes.
bool standard_input_ready() {
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    switch (GetFileType(in)) {
    case FILE_TYPE_PIPE: {
        DWORD waiting = 0;
        if (PeekNamedPipe(in, nullptr, 0, nullptr, &waiting, nullptr) == 0) return true;
        return waiting > 0;
    }
    case FILE_TYPE_DISK:
        return true;
    default:
        return false;
    }
}

// In text mode, Windows would turn each line feed written into a carriage return and a line feed,
// drop the carriage returns read and end the input at a Ctrl-Z.
void use_binary_standard_streams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

// Windows has no FIFOs in the file system to wait for. A file is opened so that other runs may
// read and write it meanwhile, and put another in its place (a game record written again), as
// on the POSIX systems; its handle is not inherited by a program started from this one.
int open_output_file(const std::string& path, int flags, std::string& why) {
    const DWORD access = (flags & _O_RDWR) != 0 ? GENERIC_READ | GENERIC_WRITE : GENERIC_WRITE;
    const bool create = (flags & _O_CREAT) != 0, truncate = (flags & _O_TRUNC) != 0;
    const DWORD disposition = create ? (truncate ? CREATE_ALWAYS : OPEN_ALWAYS)
                                     : (truncate ? TRUNCATE_EXISTING : OPEN_EXISTING);
    const HANDLE file = CreateFileW(wide(path).c_str(), access,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        errno = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ? EACCES
                : error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ENOENT
                : error == ERROR_DISK_FULL                                       ? ENOSPC
                                                                                 : EIO;
        why = std::strerror(errno);
        return -1;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file),
                                   (flags & (_O_RDWR | _O_WRONLY | _O_APPEND)) | _O_BINARY);
    if (fd < 0) {
        why = std::strerror(errno);
        CloseHandle(file);
    }
    return fd;
}

// Windows names no pipe or console by a path of the file system: only a file on a disk can be
// the one standard output was redirected into, told by its volume and file index.
bool names_standard_output(const std::string& path) {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == nullptr || out == INVALID_HANDLE_VALUE || GetFileType(out) != FILE_TYPE_DISK)
        return false;
    const HANDLE file =
        CreateFileW(wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION named;
    BY_HANDLE_FILE_INFORMATION written;
    const bool same = GetFileInformationByHandle(file, &named) != 0 &&
                      GetFileInformationByHandle(out, &written) != 0 &&
                      named.dwVolumeSerialNumber == written.dwVolumeSerialNumber &&
                      named.nFileIndexHigh == written.nFileIndexHigh &&
                      named.nFileIndexLow == written.nFileIndexLow;
    CloseHandle(file);
    return same;
}

// A write to a pipe whose reader has gone fails here without a signal.
void ignore_broken_pipes() {}

std::vector<std::string> program_arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide_arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide_arguments == nullptr) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(utf8(wide_arguments[i]));
    LocalFree(wide_arguments);
    return arguments;
}

// A program of the GUI subsystem gets the standard handles its starter gives it (a pipe, a
// file, a console program's own), and none when started from the Explorer or typed at a
// console. Those missing go to the console it was started from, when there is one, and
// otherwise nowhere: the output to the null device, standard error to a file whose text, when
// there is any (a failed start), a message box shows at the end.
void connect_standard_streams() {
    const bool in = usable(STD_INPUT_HANDLE), out = usable(STD_OUTPUT_HANDLE),
               err = usable(STD_ERROR_HANDLE);
    if (in && out && err) return;
    const bool console = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
    if (!in) reopen(stdin, 0, console ? L"CONIN$" : L"NUL", L"rb", STD_INPUT_HANDLE);
    if (!out) reopen(stdout, 1, console ? L"CONOUT$" : L"NUL", L"wb", STD_OUTPUT_HANDLE);
    if (err) return;
    if (console) {
        reopen(stderr, 2, L"CONOUT$", L"wb", STD_ERROR_HANDLE);
        return;
    }
    keep_unseen_errors();
}
