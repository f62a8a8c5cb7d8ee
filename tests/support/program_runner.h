// Running the built program (ZUBRO_BINARY) as a child process, as a user or a script would:
// arguments without a shell, a text on its standard input, and everything it wrote.
//
//   ProgramResult r = run_program({"--headless"}, "EN");
//   EXPECT_EQ(r.status, 0);
//   EXPECT_NE(r.out.find("Zadej tah:EN"), std::string::npos);
#pragma once

#include <csignal>
#include <string>
#include <vector>

struct ProgramOptions {
    // Changes to the inherited environment: "NAME=VALUE" sets a variable, a bare "NAME"
    // removes it.
    std::vector<std::string> env;
    // When >= 0: standard input is kept open after the text is written, and interrupt_signal
    // is sent this many milliseconds after the start (SIGINT: a Ctrl-C in the terminal).
    // Otherwise standard input is closed once the text is written.
    int interrupt_after_ms = -1;
    // When not empty: standard input is kept open, and interrupt_signal is sent as soon as
    // standard output holds this text (the program is where the test wants it, a search under
    // way for instance), however long that takes.
    std::string interrupt_on_output{};
    int interrupt_signal = SIGINT;
    // When not empty: standard input is kept open, and the child is killed (SIGKILL) as soon as
    // this file holds kill_on_file_text, which shows that it was written while the program ran.
    std::string kill_on_file{};
    std::string kill_on_file_text{};
    // The child is killed (SIGKILL) when it runs longer than this.
    int timeout_ms = 60000;
    // Where standard output goes instead of being collected: into the file named (such as
    // /dev/full), or, with stdout_reader_gone, into a pipe whose reading end is closed before
    // the child starts.
    std::string stdout_file{};
    bool stdout_reader_gone = false;
};

struct ProgramResult {
    std::string out;        // standard output
    std::string err;        // standard error
    int status = -1;        // exit status, or -(signal number) when a signal ended it
    bool timed_out = false; // killed after options.timeout_ms
    bool killed = false;    // killed once options.kill_on_file held its text
};

// Runs program (a path) with the arguments and waits for it to end.
ProgramResult run_executable(const std::string& program, const std::vector<std::string>& args,
                             const std::string& stdin_text, const ProgramOptions& options = {});

// Runs the zubro program of this build.
ProgramResult run_program(const std::vector<std::string>& args, const std::string& stdin_text,
                          const ProgramOptions& options = {});
