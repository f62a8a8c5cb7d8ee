// The program's standard output, whose failures are said once, and whether the files the user
// asks for (the game record, the transcript) can be written at all. Opening them is the
// system's part: open_output_file in system_io.h.
#pragma once

#include <cstdio>
#include <string>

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

// Writes text on the text screen, on `stream` (standard output or standard error), and flushes
// it; false when it could not be written. Whether its last line is still open is kept, so that
// a diagnostic does not continue it.
bool write_text_screen(FILE* stream, const char* text);
// Says a diagnostic on standard error, on a line of its own: a text screen line left open there
// (the "Loading..." of the start) is ended first. The text is printf's, line feed included.
void say_diagnostic(const char* format, ...) __attribute__((format(printf, 1, 2)));
