// The Windows forms of the system's services the program's files and standard streams need.
#include "platform/system_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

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

// Windows has no FIFOs in the file system to wait for.
int open_output_file(const std::string& path, int flags, std::string& why) {
    const int fd = open(path.c_str(), flags | OWN_FILE_FLAGS, 0666);
    if (fd < 0) why = std::strerror(errno);
    return fd;
}

// A write to a pipe whose reader has gone fails here without a signal.
void ignore_broken_pipes() {}
