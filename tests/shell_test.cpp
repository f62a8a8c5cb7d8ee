// The shell as the user meets it: the key reader, the message area, the banner and the commands
// of the first building step, run in-process on a scripted keyboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/graphics.h"
#include "display/message_area.h"
#include "position/state.h"
#include "shell/startup.h"
#include "support/game_harness.h"

namespace {

// Remembers the message line (message_y) each text of the transcript was drawn on.
class LineRecorder : public ScriptPlatform {
public:
    explicit LineRecorder(std::string keys) : ScriptPlatform(std::move(keys)) {}
    void message_text(const char* text) override {
        ScriptPlatform::message_text(text);
        // The text is copied into a std::string, so a record stays valid after the caller's buffer
        // is gone.
        drawn.push_back({message_y, text});
    }
    struct Drawn {
        int16_t y;
        std::string text;
    };
    std::vector<Drawn> drawn;
};

// Byte 1 in the keys means: the next byte is the scan code of a key without a character.
class ExtendedKeyScript : public ScriptPlatform {
public:
    explicit ExtendedKeyScript(std::string keys) : ScriptPlatform(std::move(keys)) {}
    // A marked pair takes two bytes from the script but counts as one key. For example, byte 1
    // followed by 'M' (77, 0x4D) comes back as 0x14D: the low byte is the scan code, and bit 8
    // sets it apart from a typed M.
    int wait_key() override {
        const int key = ScriptPlatform::wait_key();
        return key == 1 ? 0x100 | ScriptPlatform::wait_key() : key;
    }
};

// Both corners belong to the rectangle, so an 8-pixel text line drawn at y 200 is covered by 200
// to 207.
bool has_colour(int16_t colour, int left, int top, int right, int bottom) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (pixel_at(static_cast<int16_t>(x), static_cast<int16_t>(y)) == colour) return true;
    return false;
}

} // namespace

// The text reaching the commands is shown by MZ: its message appears only when the entry was
// exactly MZ once upper-cased.
TEST(ReadKeys, KeepsAtMostFourCharactersAndDropsTheKeysThatCannotBePartOfACommand) {
    struct Case {
        const char* what;
        std::string keys;
        std::string echo; // the prompt line as drawn
        bool ran_mz;
    };
    // The row with code 0 gives its length explicitly, because building a string from a plain
    // literal would stop at the zero byte and lose the Z and the Enter.
    const Case cases[] = {
        {"upper-cased, echoed as typed", "mz\n", "Zadej tah:mz", true},
        {"mixed case", "mZ\n", "Zadej tah:mZ", true},
        {"space dropped", "M Z\n", "Zadej tah:MZ", true},
        {"backspace dropped, not deleting", "M\bZ\n", "Zadej tah:MZ", true},
        {"escape dropped", "M\x1bZ\n", "Zadej tah:MZ", true},
        {"code 0 dropped", std::string("M\0Z\n", 4), "Zadej tah:MZ", true},
        {"longer text is no command", "MZX\n", "Zadej tah:MZX", false},
        {"one letter is no command", "M\n", "Zadej tah:M", false},
        {"Enter alone", "\n", "Zadej tah:", false},
    };
    for (const Case& c : cases) {
        GameRun run = run_command_loop(c.keys);
        const std::vector<std::string> lines = lines_of(run.transcript);
        // This has to stop the test, since lines[1] is read next and would be out of range on a
        // shorter transcript.
        ASSERT_GE(lines.size(), 2u) << c.what;
        EXPECT_EQ(lines[0], c.echo) << c.what;
        // An entry left empty by Enter alone is answered like any unknown text, not passed over in
        // silence.
        EXPECT_EQ(lines[1], c.ran_mz ? "HRAC - HRAC aktivovano" : "Chybny tah nebo prikaz")
            << c.what;
        EXPECT_EQ(lines.back(), "Zadej tah:") << c.what << ": the keys ran out at the next prompt";
        EXPECT_EQ(run.status, 0) << c.what;
    }
}

TEST(ReadKeys, TheFourthKeyEndsTheEntryWithoutEnter) {
    // The d closes the first entry, so M is already the first key of the second one. Were a fifth
    // key taken with the first entry, the second prompt would show only Z and two-player mode
    // would not switch on.
    GameRun run = run_command_loop("abcdMZ\n");
    EXPECT_EQ(lines_of(run.transcript),
              (std::vector<std::string>{"Zadej tah:abcd", "Chybny tah nebo prikaz", "Zadej tah:MZ",
                                        "HRAC - HRAC aktivovano", "Zadej tah:"}));
}

TEST(ReadKeys, AKeyWithoutACharacterGivesItsScanCodeAsACharacter) {
    ExtendedKeyScript platform("\x01M\x01Z\n"); // scan codes 77 and 90 read as M and Z
    // The platform object is passed instead of a key string so that the loop reads through the
    // overridden wait_key.
    GameRun run = run_game(platform, command_loop_on_open_screen);
    const std::vector<std::string> lines = lines_of(run.transcript);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Zadej tah:MZ");
    EXPECT_EQ(lines[1], "HRAC - HRAC aktivovano");
}

TEST(ReadKeys, PromptInLightGrayAndTypedKeysInWhite) {
    // Without an Enter the keys run out inside the entry, which leaves the prompt and its two
    // typed characters as the only text in the message area.
    GameRun run = run_command_loop("ab");
    EXPECT_EQ(run.transcript, "Zadej tah:ab");
    // Text starts at x = 1 and each character is 8 pixels wide. The ten characters of the prompt
    // fill 1 to 80, so the typed "ab" fills 81 to 96.
    const int prompt_end = 1 + 8 * 10;
    EXPECT_TRUE(has_colour(LIGHTGRAY, 1, 200, prompt_end - 1, 207));
    EXPECT_FALSE(has_colour(WHITE, 1, 200, prompt_end - 1, 207));
    EXPECT_TRUE(has_colour(WHITE, prompt_end, 200, prompt_end + 15, 207));
    EXPECT_FALSE(has_colour(LIGHTGRAY, prompt_end, 200, prompt_end + 15, 207));
}

TEST(MessageArea, BannerThenTheFirstPromptOnLinesTwoHundredToTwoThirty) {
    LineRecorder platform("EN\n");
    GameRun run = run_game(platform, [] { start_game(); });
    EXPECT_EQ(run.status, 0);
    // Three banner lines, the prompt, and E and N echoed as separate texts make six; the Enter
    // adds none.
    ASSERT_EQ(platform.drawn.size(), 6u);
    EXPECT_EQ(platform.drawn[0].y, 200);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and the rest of the line is left open.
    EXPECT_EQ(platform.drawn[0].text.rfind("ZUBRO (Kvintal) SACHOVY PROGRAM od ", 0), 0u);
    EXPECT_EQ(platform.drawn[1].y, 210);
    EXPECT_EQ(platform.drawn[2].y, 220);
    EXPECT_EQ(platform.drawn[3].y, 230);
    EXPECT_EQ(platform.drawn[3].text, "Zadej tah:");
    EXPECT_EQ(platform.drawn[4].text, "E"); // the echo, key by key
    EXPECT_EQ(platform.drawn[5].y, 230);
    EXPECT_TRUE(has_colour(DARKGRAY, 1, 200, 100, 227)) << "the banner is DARKGRAY";
    EXPECT_FALSE(has_colour(WHITE, 1, 200, 639, 227));
    EXPECT_EQ(run.text_screen, "Loading...\n\n ZUBRO od Kravla\n\n");
}

TEST(MessageArea, TwentySevenLinesFitTheTwentyEighthStartsAtTheTopOfAClearedArea) {
    std::string keys;
    // BD prints no message, so each entry uses exactly one line and the prompt's position counts
    // the lines.
    for (int i = 0; i < 28; ++i) keys += "BD\n";
    LineRecorder platform(keys);
    run_game(platform, command_loop_on_open_screen);
    std::vector<int16_t> prompt_lines;
    for (const auto& d : platform.drawn)
        if (d.text == "Zadej tah:") prompt_lines.push_back(d.y);
    ASSERT_EQ(prompt_lines.size(), 29u); // 28 entries and the prompt at which the keys ran out
    // The last of these lines is at 200 + 10 * 26 = 460.
    for (int i = 0; i < 27; ++i) EXPECT_EQ(prompt_lines[i], 200 + 10 * i) << i;
    EXPECT_EQ(prompt_lines[27], 200);
    EXPECT_EQ(prompt_lines[28], 210);
    // After the clearing only the two newest lines are on the screen.
    EXPECT_TRUE(has_colour(LIGHTGRAY, 1, 200, 80, 217));
    // Prompts from the first pass stood on these rows in light gray and their typed keys in white,
    // so either colour here would mean that old lines survived the wrap.
    EXPECT_FALSE(has_colour(LIGHTGRAY, 1, 220, 639, 479));
    EXPECT_FALSE(has_colour(WHITE, 1, 220, 639, 479));
}

TEST(Commands, TwoPlayerModeTogglesAndBDDoesNothing) {
    GameRun run = run_command_loop("MZ\nBD\nMZ\n");
    EXPECT_EQ(lines_of(run.transcript),
              (std::vector<std::string>{"Zadej tah:MZ", "HRAC - HRAC aktivovano", "Zadej tah:BD",
                                        "Zadej tah:MZ", "HRAC - HRAC deaktivovano", "Zadej tah:"}));
    EXPECT_EQ(two_player, 0);
    // The first run left the mode at 0, so one lower-case entry must bring it to 1.
    run_command_loop("mz\n");
    EXPECT_EQ(two_player, 1);
}

TEST(Commands, ANStartsANewGameAndKeepsTwoPlayerMode) {
    GameRun run = run_game("MZ\nAN\n", [] {
        // The side and the e1 square are spoiled before the loop starts; otherwise the checks
        // below would also hold if AN did nothing.
        side = BLACK_SIDE;
        board[SQ_E1] = 0;
        command_loop_on_open_screen();
    });
    EXPECT_EQ(lines_of(run.transcript),
              (std::vector<std::string>{"Zadej tah:MZ", "HRAC - HRAC aktivovano", "Zadej tah:AN",
                                        "Zadej tah:"}));
    EXPECT_EQ(side, WHITE_SIDE);
    EXPECT_EQ(board[SQ_E1], KING);
    EXPECT_EQ(two_player, 1);
    EXPECT_EQ(pixel_at(99, 152), WHITE) << "the white king is drawn again on e1";
}

TEST(Commands, ENEndsAtOnceWithTheFarewell) {
    // The MZ after each EN is bait: if the loop read on, its echo and message would appear in the
    // transcript, which is compared whole.
    for (const char* keys : {"EN\nMZ\n", "en\nMZ\n", "En\nMZ\n"}) {
        GameRun run = run_command_loop(keys);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.transcript, "Zadej tah:" + std::string(keys, 2) + "\n") << "nothing after EN";
        EXPECT_EQ(run.text_screen, "\n\n ZUBRO od Kravla\n\n");
    }
}

TEST(Commands, ABreakInTheMiddleOfAnEntryQuitsCleanly) {
    // One complete command runs first, so the keys end in a later entry, with two characters typed
    // and no Enter. The farewell is the same as after EN.
    GameRun run = run_command_loop("MZ\nab");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(lines_of(run.transcript).back(), "Zadej tah:ab");
    EXPECT_EQ(run.text_screen, "\n\n ZUBRO od Kravla\n\n");
}
