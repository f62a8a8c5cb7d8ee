// What the program's own files and standard streams need of the operating system, in the form
// each system has: this file's .cpp for POSIX systems, system_io_windows.cpp for Windows.
#pragma once

#include <ctime>
#include <string>
#include <vector>

// Flags for open() of a file the program writes, beside the access flags: the descriptor is not
// inherited by a program started from this one (the intro), a terminal opened does not become
// the controlling one, and the bytes go out as they are (no line-end translation).
extern const int OWN_FILE_FLAGS;
// The fopen() mode of a file the program writes from the start, with the same properties.
extern const char* const OWN_FILE_WRITE_MODE;

// What separates the folders of the PATH variable.
extern const char PATH_LIST_SEPARATOR;
// Whether path is a file the system would run as a program.
bool is_program_file(const char* path);

// The local time of when; false when the system cannot tell it.
bool local_time(std::time_t when, std::tm& local);

// Whether a read of standard input would return at once: a byte is there, or the end.
bool standard_input_ready();

// Standard input and output carry bytes as they are, one byte one key and each line ended by a
// line feed alone, as the headless transcript has it (the POSIX systems do nothing else).
void use_binary_standard_streams();

// Opens path for writing with flags (O_WRONLY or O_RDWR, with O_APPEND, O_CREAT, O_TRUNC as
// wanted) and OWN_FILE_FLAGS. A FIFO or device is opened without waiting, so that a FIFO no
// program reads is refused at once rather than hanging the start; the descriptor returned then
// blocks as usual. -1, with the reason, when it cannot be opened.
int open_output_file(const std::string& path, int flags, std::string& why);

// Whether path names the file standard output is already open on (a file it was redirected
// into, its pipe or terminal through /dev/stdout), so that writing both would put each text
// there twice. A device that takes any number of writers without showing them (/dev/null) is
// not counted; a terminal is.
bool names_standard_output(const std::string& path);

// A reader that has gone (a closed pipe, a FIFO left) makes a write fail instead of ending the
// program with a signal, so that the failure can be said and the game record still written.
void ignore_broken_pipes();

// The program's arguments, its name first, as UTF-8 text whatever the system's own encoding of
// them (Windows passes them in UTF-16).
std::vector<std::string> program_arguments(int argc, char** argv);

// Standard input, output and error for a program started without some of them. A Windows
// program with a window, started from the Explorer or typed at a console, gets the console it
// was started from, else nothing, what standard error would say shown when it ends. On POSIX
// systems a stream closed by the caller (`>&-`) would give its number to the next file opened,
// and what is written to the stream would land in that file (the transcript, the game record):
// each one missing is held by a descriptor that reads nothing and takes no write, so that the
// stream still fails as a closed one does.
void connect_standard_streams();
