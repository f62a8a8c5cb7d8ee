// A time budget for the searches of one fuzz input. A position full of queens can make even a
// two-ply search run for minutes (its capture search explodes): finite, and stopped by a key in
// the game, but no fuzzer can wait for it. Once an input has run for its budget, a watchdog
// asks the search to stop through search_abort, as the UCI mode's clock does; the search then
// unwinds and the run goes on with every later search stopped at once.
#pragma once

// Starts the budget of the input about to run (and the watchdog, the first time).
void start_search_budget();
// Ends it: search_abort is clear again for the next input.
void end_search_budget();
