// Playing moves in-process as the commands play them, for the tests of the game record.
#pragma once

// Plays the move written in coordinates ("g1f3") at the root as the commands play it: recorded
// in the game record from the position before it, made, and committed. Fails the current test
// when the generator does not list it.
void play_recorded(const char* move);
