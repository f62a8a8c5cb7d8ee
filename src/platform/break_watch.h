// Ctrl-C in the terminal (SIGINT) as Ctrl-Break.
#pragma once

// Blocks SIGINT in the calling thread, and so in every thread started from it afterwards, and
// starts a thread that waits for the signal and then runs the Ctrl-Break handler
// (raise_ctrl_break). The handler thus runs on a thread of its own, as ordinary code: not in a
// signal handler, and even while the game thread is in the middle of a computation. Call it
// once, before any other thread is started. Other parts of the program may ask for a break by
// sending the process SIGINT.
void start_break_watch();
