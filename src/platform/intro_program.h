// The intro program of the start, run through the command interpreter as a process apart: it
// reads nothing of the game's keys, and it does not outlive the game.
#pragma once

// Runs command (through /bin/sh) and waits for it to end. Its standard input is /dev/null, so
// that it cannot take keys meant for the game; it runs in a process group of its own with the
// signals as a fresh program has them. Its result is not examined.
void run_intro_program(const char* command);

// Ends what is left of the intro program's process group (SIGTERM, after a moment SIGKILL):
// the game is ending, perhaps by a break during the intro, and nothing of the intro is to stay
// behind holding the game's output. Safe to call from any thread, also when no intro has run.
void end_intro_program();
