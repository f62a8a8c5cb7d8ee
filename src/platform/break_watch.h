// The signals that ask the program to end (SIGINT, SIGTERM, SIGHUP, and SIGQUIT: Ctrl-\ in the
// terminal) as a Ctrl-Break.
#pragma once

// Blocks these signals in the calling thread, and so in every thread started from it
// afterwards, and starts a thread that waits for the first of them and then runs on_break:
// by default the Ctrl-Break handler (raise_ctrl_break). The handler thus runs on a thread of its
// own, as ordinary code: not in a signal handler, and even while the game thread is in the
// middle of a computation. Call it once, before any other thread is started. Other parts of the
// program may ask for a break by sending the process SIGINT, or by request_break.
void start_break_watch(void (*on_break)() = nullptr);

// Asks the break watch for a break, as a SIGINT does; from any thread.
void request_break();
