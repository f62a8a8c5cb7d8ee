// The end of the program: the Ctrl-Break hook, and ending with a status through the platform.
// Only one thread ends the program; a break or a quit arriving on another one meanwhile waits.
#pragma once

// The Ctrl-Break hook: the handler runs when the user breaks (Ctrl-C, Ctrl-Break, closing the
// window, or the end of scripted input); it is expected never to return.
void ctrlbrk(void (*handler)());
// Runs the registered Ctrl-Break handler (used by the platforms).
[[noreturn]] void raise_ctrl_break();
// Ends the program with a status (after closegraph, through the platform).
[[noreturn]] void end_program(int status);

// Marks the calling thread as the one that ends the program. Once one has (by closing the
// screen, running the break handler or ending), a second thread that calls this waits until
// the process is gone, so that no second shutdown runs alongside the first.
void claim_ending();
// Forgets which thread began to end the program: a newly installed platform starts afresh.
void forget_ending();
