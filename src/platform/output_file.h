// Files the program writes at the user's request (the game record, the transcript, the
// screenshot) and its standard output: opened without hanging, failures said once.
#pragma once

#include <string>

// Opens path for writing with flags (O_WRONLY or O_RDWR, with O_APPEND, O_CREAT, O_TRUNC as
// wanted), close-on-exec. A FIFO or device is opened without waiting, so that a FIFO no program
// reads is refused at once rather than hanging the start; the descriptor returned then blocks
// as usual. -1, with the reason, when it cannot be opened.
int open_output_file(const std::string& path, int flags, std::string& why);

// False where a file named on the command line would go nowhere: the WebAssembly build under
// node, whose files live only in its own memory.
bool writes_user_files();

// Writes all of text to standard output and flushes it. The first failure (a closed pipe, a
// full device) is said on standard error; after it nothing more is written, and the program is
// to end with a failing status.
void write_standard_output(const std::string& text);
// Says a failure of standard output found elsewhere (after a tool mode's output), once.
void standard_output_failed(int error);
bool standard_output_has_failed();
