// The FEN reader fed arbitrary text. A refused text must come with a reason and leave every
// field of the game state as it was; an accepted one must give a sound position at ply 0
// (game_check.h) from which the generator, make and unmake work: every move two plies deep is
// made and taken back, with the position checked after each make and restored exactly after
// each unmake.
#include <cstdint>
#include <string>

#include "platform/platform_factories.h"
#include "position/fen.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/state.h"
#include "search/evaluate.h"
#include "support/game_check.h"
#include "support/game_harness.h"

namespace {

const uint8_t* input_data;
size_t input_size;

void check(const std::string& problem, const char* when) {
    if (!problem.empty()) fail(std::string(when) + ": " + problem, input_data, input_size);
}

// The moves of the current ply and, below each, those of the next, each made and taken back.
// A king is never captured by a generated move, so every position reached keeps both kings.
void walk(int depth) {
    generate_moves(1);
    for (int16_t i = first_move[ply]; i < first_move[ply + 1]; ++i) {
        const GameState before = state;
        make_move(i);
        check(position_problem(), "after a make");
        if (depth > 1) walk(depth - 1);
        unmake_move(i);
        // Make names its record in last_move and a deeper generation moves the end of the list;
        // everything else of this ply is back.
        GameState after = state;
        after.last_move = before.last_move;
        after.move_count = before.move_count;
        check(state_difference(before, after, ply), "after an unmake");
    }
}

void read_and_walk(const std::string& fen) {
    const GameState before = state;
    std::string error;
    if (!load_fen(fen, error)) {
        if (error.empty()) fail("a FEN refused without a reason", input_data, input_size);
        check(state_difference(before, state), "a refused FEN changed the state");
        return;
    }
    check(position_problem(), "after loading");
    if (ply != 0) fail("a loaded position not at ply 0", input_data, input_size);
    evaluate(-32000, 32000, side);
    walk(2);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    input_data = data;
    input_size = size;
    const std::string fen(reinterpret_cast<const char*>(data), size);
    clear_per_ply_tables();
    // On a scripted platform, so that the move list's overflow ends the run like the program
    // (quit_program, status 0) instead of leaving the process.
    ScriptPlatform platform("");
    const GameRun run = run_game(platform, [&] { read_and_walk(fen); });
    if (run.status > 0) fail("ended with status " + std::to_string(run.status), data, size);
    return 0;
}
