// Output that goes nowhere: a pipe whose reader has gone, a full device, a FIFO that nobody
// reads or whose reader leaves. Each is said once on standard error and ends with status 1;
// nothing dies of a signal or hangs, and the game goes on and its record is still written.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/png_reader.h"
#include "support/program_runner.h"
#include "support/scratch_files.h"

namespace {

namespace fs = std::filesystem;

size_t count_of(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A FIFO opened for reading without waiting for a writer, as a reader that is there from the
// start; closed when it goes out of scope (or by leave()).
class FifoReader {
public:
    explicit FifoReader(const fs::path& path)
        : fd_(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
    ~FifoReader() { leave(); }
    bool is_open() const { return fd_ >= 0; }
    void leave() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }
    // Whatever has been written so far.
    std::string take() {
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<size_t>(n));
        return text;
    }
    // Waits up to timeout_ms for the first text.
    std::string wait_for_text(int timeout_ms) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        std::string text;
        while (text.empty() && std::chrono::steady_clock::now() < until) {
            pollfd in{fd_, POLLIN, 0};
            poll(&in, 1, 20);
            text = take();
        }
        return text;
    }

private:
    int fd_;
};

fs::path make_fifo(const fs::path& path) {
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0) << path << ": " << std::strerror(errno);
    return path;
}

// The modes that write on standard output, with input that makes each write and end.
struct Mode {
    const char* what;
    std::vector<std::string> args;
    const char* keys;
};
const Mode OUTPUT_MODES[] = {
    {"headless", {"--headless"}, "MZ\ne2e4e7e5g1f3EN"},
    {"headless, the transcript on standard output", {"--headless", "--transcript", "-"}, "EN"},
    {"UCI", {"--uci"}, "uci\nisready\nposition startpos\ngo depth 2\nquit\n"},
    {"perft", {"--perft", "3"}, ""},
    {"bench", {"--bench", "1"}, ""},
};

} // namespace

TEST(OutputFaults, StandardOutputThatCannotBeWrittenIsSaidOnceAndEndsWithStatusOne) {
    const struct {
        const char* what;
        const char* file;
        bool reader_gone;
        const char* why;
    } outputs[] = {
        {"a full device", "/dev/full", false, "No space left on device"},
        {"a pipe nobody reads", "", true, "Broken pipe"},
    };
    for (const auto& output : outputs) {
        for (const Mode& mode : OUTPUT_MODES) {
            ProgramOptions options{PLAIN_PATH};
            options.stdout_file = output.file;
            options.stdout_reader_gone = output.reader_gone;
            options.timeout_ms = 30000;
            const ProgramResult r = run_program(mode.args, mode.keys, options);
            const std::string what = std::string(mode.what) + " into " + output.what;
            EXPECT_FALSE(r.timed_out) << what;
            EXPECT_EQ(r.status, 1) << what << "\n" << r.err;
            EXPECT_EQ(count_of(r.err, "zubro: cannot write to standard output: " +
                                          std::string(output.why) + "\n"),
                      1u)
                << what << "\n"
                << r.err;
        }
    }
}

// The game goes on after its output has failed: every key is played and the record is written.
TEST(OutputFaults, AClosedOutputPipeLeavesTheGameRecordWhole) {
    const fs::path pgn = scratch_dir("closed_pipe") / "games.pgn";
    ProgramOptions options{PLAIN_PATH};
    options.stdout_reader_gone = true;
    const ProgramResult r =
        run_program({"--headless", "--pgn", pgn.string()}, "MZ\ne2e4e7e5g1f3EN", options);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(file_text(pgn).find("\n1. e4 e5 2. Nf3 *\n"), std::string::npos) << file_text(pgn);
}

TEST(OutputFaults, AFifoWithoutAReaderIsRefusedAtOnceWithTheReason) {
    const fs::path fifo = make_fifo(scratch_dir("fifo") / "nobody");
    const struct {
        const char* option;
        std::string said;
    } cases[] = {
        {"--pgn", "zubro: cannot write the game record to " + fifo.string()},
        {"--transcript", "zubro: cannot write the transcript " + fifo.string()},
        {"--screenshot", "zubro: cannot write the screenshot to " + fifo.string()},
    };
    for (const auto& c : cases) {
        ProgramOptions options{PLAIN_PATH};
        options.timeout_ms = 10000;
        const ProgramResult r = run_program({"--headless", c.option, fifo.string()}, "EN", options);
        EXPECT_FALSE(r.timed_out) << c.option;
        EXPECT_EQ(r.status, 1) << c.option;
        EXPECT_EQ(r.out, "") << c.option << ": no game was started";
        EXPECT_EQ(r.err, c.said + ": no program is reading the FIFO\n") << c.option;
    }
}

// A FIFO with a reader is written as a file would be: the transcript, the record, the picture.
TEST(OutputFaults, AFifoWithAReaderGetsWhatAFileWould) {
    const fs::path dir = scratch_dir("fifo_read");
    const fs::path transcript = make_fifo(dir / "transcript");
    const fs::path pgn = make_fifo(dir / "pgn");
    const fs::path screen = make_fifo(dir / "screen");
    FifoReader transcript_reader(transcript), pgn_reader(pgn), screen_reader(screen);
    ASSERT_TRUE(transcript_reader.is_open() && pgn_reader.is_open() && screen_reader.is_open());
    const ProgramResult r = run_program({"--headless", "--transcript", transcript.string(), "--pgn",
                                         pgn.string(), "--screenshot", screen.string()},
                                        "MZ\ne2e4EN", {PLAIN_PATH});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(transcript_reader.take(), r.out);
    EXPECT_NE(pgn_reader.take().find("\n1. e4 *\n"), std::string::npos);
    const fs::path png = dir / "screen.png";
    std::ofstream(png, std::ios::binary) << screen_reader.take();
    Picture picture;
    std::string why;
    ASSERT_TRUE(read_png(png.string(), picture, why)) << why;
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, 480);
}

// The readers leave once the game has begun: the writes that follow fail, each said once,
// and the program ends (here by SIGTERM) with status 1 instead of dying of SIGPIPE.
TEST(OutputFaults, AFifoWhoseReaderLeavesIsAFailedWrite) {
    const fs::path dir = scratch_dir("fifo_leaves");
    const fs::path transcript = make_fifo(dir / "transcript");
    const fs::path pgn = make_fifo(dir / "pgn");
    FifoReader transcript_reader(transcript), pgn_reader(pgn);
    ASSERT_TRUE(transcript_reader.is_open() && pgn_reader.is_open());
    ProgramResult r;
    std::thread game([&] {
        ProgramOptions options{PLAIN_PATH};
        options.interrupt_after_ms = 3000;
        options.interrupt_signal = SIGTERM;
        r = run_program({"--headless", "--transcript", transcript.string(), "--pgn", pgn.string()},
                        "MZ\ne2e4", options);
    });
    EXPECT_NE(transcript_reader.wait_for_text(2500), "") << "the game has begun";
    transcript_reader.leave();
    pgn_reader.leave();
    game.join();
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(count_of(r.err, "zubro: cannot write the transcript " + transcript.string() +
                                  ": Broken pipe\n"),
              1u)
        << r.err;
    EXPECT_EQ(count_of(r.err, "zubro: the game record could not be written to " + pgn.string() +
                                  " (writing): Broken pipe\n"),
              1u)
        << r.err;
}

// A program started without standard output or standard error (closed by the shell, `>&-`)
// still fails on them as on closed streams, and what it would have written there lands in no
// file it opens: the transcript and the game record are exactly those of a run with both.
TEST(OutputFaults, StreamsClosedAtTheStartLeaveTheFilesAsTheyWouldBe) {
    const fs::path dir = scratch_dir("closed_streams");
    const std::string keys = "MZ\ne2e4e7e5ZL\nEN\n";
    const auto files_of = [&](const std::string& name, const std::string& redirections) {
        const std::string transcript = (dir / (name + ".txt")).string();
        const std::string pgn = (dir / (name + ".pgn")).string();
        const ProgramResult r = run_executable(
            "/bin/sh",
            {"-c", "exec \"$0\" --headless --transcript \"$1\" --pgn \"$2\" " + redirections,
             ZUBRO_BINARY, transcript, pgn},
            keys, {PLAIN_PATH});
        return std::make_pair(r.status, file_text(transcript) + file_text(pgn));
    };
    const auto [status, expected] = files_of("open", "");
    ASSERT_EQ(status, 0);
    ASSERT_NE(expected.find("Zadej tah:ZL\n"), std::string::npos) << expected;
    const struct {
        const char* name;
        const char* redirections;
        int status; // a closed standard output is said (on standard error, where there is one)
    } closed[] = {{"no_stdout", ">&-", 1}, {"no_stderr", "2>&-", 0}, {"neither", ">&- 2>&-", 1}};
    for (const auto& c : closed) {
        const auto [closed_status, files] = files_of(c.name, c.redirections);
        EXPECT_EQ(closed_status, c.status) << c.name;
        EXPECT_EQ(files, expected) << c.name;
    }
}
