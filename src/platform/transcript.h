// A copy of the message-area transcript in a file (--transcript), line by line in the form of the
// headless transcript: the text drawn on a line, then a line feed when the line ends. In the
// window it keeps what the message area's page clears take away; headless, it keeps the
// transcript apart from whatever else reads standard output.
#pragma once

#include <string>

// Opens path for writing ("-": standard output), emptying it. False, with the reason, when it
// cannot be written.
bool open_transcript_file(const std::string& path, std::string& why);
// True when the transcript goes (or went, before it was closed) to standard output.
bool transcript_file_is_stdout();

// Text drawn in the message area, and the end of its line. Each ended line is written out at
// once. A write that fails is reported on standard error, once, and the copy stops; the game
// goes on. Nothing happens while no transcript is open. Safe to call from any thread.
void transcript_file_text(const char* text);
void transcript_file_line_end();
// When the message area is gone (the screen closes, the program ends): the line still open is
// written as a last line, and the file closed. Nothing when it is closed already.
void close_transcript_file();
// Whether writing the transcript has failed during the run, so that the program does not end
// as a success.
bool transcript_file_failed();
