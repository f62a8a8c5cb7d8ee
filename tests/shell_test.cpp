// The shell as the user meets it: the key reader, the message area, the banner and the commands
// of the first building step, run in-process on a scripted keyboard.
#include <gtest/gtest.h>

#include "support/game_harness.h"

TEST(CommandLoop, AnswersAnUnknownEntryAndEndsOnEN) {
    GameRun run = run_command_loop("xy\nEN\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.transcript, "Zadej tah:xy\nChybny tah nebo prikaz\nZadej tah:EN\n");
    EXPECT_NE(run.text_screen.find(" ZUBRO od Kravla"), std::string::npos);
}
