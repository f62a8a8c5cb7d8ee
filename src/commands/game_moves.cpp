// The moves of the game being played: one instance, changed by the commands that start a
// game, play a move or take one back, and copied whole by whoever writes it out.
#include "commands/game_moves.h"

#include <cstring>
#include <mutex>

#include "position/state.h"

namespace {

GameMoves record;
int32_t games_begun = 0;
// The Ctrl-Break handler copies the record on its own thread, which may come while the game
// thread changes it; every change and the copy hold this lock, so a copy never has half a move.
std::mutex record_lock;

void begin_game(bool set_up) {
    std::lock_guard<std::mutex> lock(record_lock);
    record.game = ++games_begun;
    record.started = std::time(nullptr);
    record.set_up = set_up;
    record.start_fen[0] = 0;
    if (set_up) write_fen(record.start_fen);
    record.first_side = side;
    record.two_player = two_player;
    record.plies = 0;
}

} // namespace

void record_new_game() { begin_game(false); }

void record_set_up_position() { begin_game(true); }

// The notation is worked out before the lock is taken: it asks the rules, which takes longer
// than a copy should wait. A move beyond the record's room is only counted.
void record_move(int16_t index, int8_t who) {
    const SanMove san = san_move(index);
    std::lock_guard<std::mutex> lock(record_lock);
    record.two_player = two_player;
    if (record.plies < RECORD_PLIES) {
        record.moves[record.plies] = san;
        record.made_by[record.plies] = who;
    }
    ++record.plies;
}

void record_take_back() {
    std::lock_guard<std::mutex> lock(record_lock);
    if (record.plies > 0) --record.plies;
}

bool game_over() {
    std::lock_guard<std::mutex> lock(record_lock);
    const int64_t last = record.plies - 1;
    return last >= 0 && last < RECORD_PLIES && record.moves[last].ends_game;
}

int32_t games_begun_in_run() {
    std::lock_guard<std::mutex> lock(record_lock);
    return games_begun;
}

void put_back_game_moves(const GameMoves& saved, int32_t begun) {
    std::lock_guard<std::mutex> lock(record_lock);
    std::memcpy(&record, &saved, sizeof record);
    games_begun = begun;
}

void copy_game_moves(GameMoves& out) {
    std::lock_guard<std::mutex> lock(record_lock);
    std::memcpy(&out, &record, sizeof out);
}
