#include "support/recorded_play.h"

#include <gtest/gtest.h>

#include "commands/game_moves.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "support/position_setup.h"

void play_recorded(const char* move) {
    generate_moves(1);
    const int16_t index = find_record(sq(move), sq(move + 2));
    ASSERT_GE(index, 0) << move;
    record_move(index, BY_PLAYER);
    make_move(index);
    commit_last_move();
}
