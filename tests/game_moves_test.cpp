// The game record's limit: the rules end no game by a move count, so a game may outgrow the
// record; the moves beyond are counted, the file says that the game went on, and taking them
// back brings the whole game back.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "commands/game_moves.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "shell/pgn_games.h"
#include "support/game_harness.h"
#include "support/position_setup.h"
#include "support/recorded_play.h"

namespace {

std::string record_text() {
    static GameMoves game; // too large for the stack of a test
    copy_game_moves(game);
    return game_pgn_text(game, 1);
}

size_t longest_line(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    size_t longest = 0;
    while (std::getline(in, line)) longest = std::max(longest, line.size());
    return longest;
}

// The text on one line: the layout of the movetext aside.
std::string flat(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

TEST(RecordLimit, MovesBeyondTheRecordAreCountedAndSaid) {
    reset_game();
    const char* const knights[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    for (int i = 0; i < RECORD_PLIES + 3; ++i) play_recorded(knights[i % 4]);

    const std::string over = record_text();
    EXPECT_NE(over.find("[Result \"*\"]"), std::string::npos);
    EXPECT_TRUE(ends_with(flat(over), " 2048. Ng1 Ng8 {The record keeps the first 4096 "
                                      "half-moves; the game went on for 3 more.} *  "))
        << over.substr(over.size() - 200);
    EXPECT_LE(longest_line(over), 79u);

    for (int i = 0; i < 3; ++i) record_take_back();
    const std::string whole = record_text();
    EXPECT_EQ(whole.find('{'), std::string::npos);
    EXPECT_TRUE(ends_with(flat(whole), " 2048. Ng1 Ng8 *  ")) << whole.substr(whole.size() - 100);
    EXPECT_LE(longest_line(whole), 79u);
}

// A game far longer than a 16-bit count: the comment gives the true number of half-moves
// beyond the record, and taking moves back counts down from it.
TEST(RecordLimit, AGameLongerThanSixteenBitsIsCountedWhole) {
    reset_game();
    const char* const knights[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    constexpr int PLAYED = 126983;
    for (int i = 0; i < PLAYED; ++i) play_recorded(knights[i % 4]);
    EXPECT_NE(record_text().find("the game went on for " + std::to_string(PLAYED - RECORD_PLIES) +
                                 " more."),
              std::string::npos);
    record_take_back();
    EXPECT_NE(record_text().find("the game went on for " +
                                 std::to_string(PLAYED - 1 - RECORD_PLIES) + " more."),
              std::string::npos);
}
