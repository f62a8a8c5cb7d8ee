// --transcript FILE: the message-area lines in a file, in the form of the headless transcript,
// from the window as well as headless; a file that cannot be written is said, not skipped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "support/program_runner.h"
#include "support/scratch_files.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* FAREWELL = "\n\n ZUBRO od Kravla\n\n";

// The window under SDL's offscreen driver: a real window platform, broken off by Ctrl-C after a
// while, since nobody can type into it.
ProgramOptions offscreen_window() {
    ProgramOptions options{PLAIN_PATH};
    options.env.push_back("SDL_VIDEODRIVER=offscreen");
    options.interrupt_after_ms = 1500;
    options.timeout_ms = 20000;
    return options;
}

} // namespace

TEST(TranscriptFile, HeadlessWritesExactlyWhatStandardOutputShowsIntoAnEmptiedFile) {
    const fs::path file = scratch_dir("headless") / "game.txt";
    std::ofstream(file) << "an older game, to be replaced\n";
    ProgramOptions options{PLAIN_PATH};
    options.timeout_ms = 30000;
    ProgramResult r =
        run_program({"--headless", "--transcript", file.string()}, "TI\n1\ne2e4BE\nEN\n", options);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Pocitac zahral: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Zadej tah:BE\nOceneni pozice: "), std::string::npos) << r.out;
    EXPECT_EQ(file_text(file), r.out);
    EXPECT_EQ(r.err, std::string("Loading...") + FAREWELL);
}

// The window's transcript is the headless one: the same banner, prompt and open line at the end
// for the same (here: no) keys; the text screen stays where it was, or moves to standard error
// when the transcript takes standard output.
TEST(TranscriptFile, TheWindowWritesTheLinesHeadlessShows) {
    ProgramResult headless = run_program({"--headless"}, "", {PLAIN_PATH});
    ASSERT_EQ(headless.status, 0);
    ASSERT_NE(headless.out.find("Zadej tah:\n"), std::string::npos) << headless.out;

    const fs::path file = scratch_dir("window") / "window.txt";
    ProgramResult to_file = run_program({"--transcript", file.string()}, "", offscreen_window());
    EXPECT_FALSE(to_file.timed_out);
    EXPECT_EQ(to_file.status, 0);
    EXPECT_EQ(file_text(file), headless.out);
    EXPECT_EQ(to_file.out, std::string("Loading...") + FAREWELL);

    ProgramResult to_stdout = run_program({"--transcript", "-"}, "", offscreen_window());
    EXPECT_FALSE(to_stdout.timed_out);
    EXPECT_EQ(to_stdout.status, 0);
    EXPECT_EQ(to_stdout.out, headless.out);
    EXPECT_EQ(to_stdout.err, std::string("Loading...") + FAREWELL);
}

TEST(TranscriptFile, AFileThatCannotBeWrittenStopsTheStartWithTheReason) {
    const fs::path dir = scratch_dir("unwritable");
    struct Case {
        const char* what;
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {"a missing directory", (dir / "missing" / "t.txt").string(), "No such file or directory"},
        {"a directory", dir.string(), "Is a directory"},
    };
    for (const Case& c : cases) {
        for (const std::vector<std::string>& mode :
             {std::vector<std::string>{"--headless"}, std::vector<std::string>{}}) {
            std::vector<std::string> args = mode;
            args.insert(args.end(), {"--transcript", c.path});
            ProgramResult r = run_program(args, "EN\n", {PLAIN_PATH});
            EXPECT_EQ(r.status, 1) << c.what;
            EXPECT_EQ(r.err,
                      "zubro: cannot write the transcript " + c.path + ": " + c.reason + "\n")
                << c.what;
            EXPECT_EQ(r.out, "") << c.what << ": the game does not start";
        }
    }
}

// A file that fails later (a full disk) is said once, on a line of its own after the text
// screen's "Loading..."; the game goes on to its end, which is then no success.
TEST(TranscriptFile, AWriteThatFailsDuringTheGameIsSaidOnceAndTheGameGoesOn) {
    ProgramResult r =
        run_program({"--headless", "--transcript", "/dev/full"}, "MZ\nMZ\nEN\n", {PLAIN_PATH});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("HRAC - HRAC deaktivovano\nZadej tah:EN\n"), std::string::npos) << r.out;
    const std::string said =
        "zubro: cannot write the transcript /dev/full: No space left on device\n";
    EXPECT_EQ(r.err, "Loading...\n" + said + FAREWELL);
}
