// The saved game (--resume FILE): its bytes read back as written and refused when they are not
// a game this build can go on with; the program going on with a game broken off, also by a
// SIGKILL at any moment, exactly as the unbroken game; a bad file refused and left as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "commands/saved_game.h"
#include "support/game_harness.h"
#include "support/program_runner.h"
#include "support/scratch_files.h"

namespace {

// Moves all legal in the game the computer answers them with, so that each one that ran adds
// two moves to the game's record.
const std::vector<std::string> GAME_MOVES = {"e2e4", "d2d4", "d1d4", "g1f3", "b1c3",
                                             "f1e2", "e1f1", "a2a3", "h2h3"};

std::string keys_from(size_t first) {
    std::string keys;
    for (size_t i = first; i < GAME_MOVES.size(); ++i) keys += GAME_MOVES[i];
    return keys;
}

// The clock's figures differ from run to run: "Cas=2sek,Pozic/sek=41" becomes "Cas=*,*".
std::string without_times(std::string text) {
    for (size_t at = text.find("Cas="); at != std::string::npos; at = text.find("Cas=", at + 1)) {
        const size_t end = text.find('\n', at);
        text.replace(at, end - at, "Cas=*,*");
    }
    return text;
}

// The index of the line on which the n-th prompt (from 0) stands.
size_t prompt_line(const std::vector<std::string>& lines, size_t n) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind("Zadej tah:", 0) == 0 && n-- == 0) return i;
    return lines.size();
}

std::string bytes_of(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

SavedGame decoded;

SaveProblem decode(const std::string& bytes) {
    SaveHeader header;
    return decode_saved_game(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), decoded,
                             header);
}

std::string encoded(const SavedGame& game) {
    std::string bytes(SAVE_FILE_SIZE, 0);
    encode_saved_game(game, reinterpret_cast<uint8_t*>(bytes.data()));
    return bytes;
}

// A save of a game two moves in, written by the program.
std::string saved_after_a_move(const std::filesystem::path& dir) {
    const auto file = dir / "good.sav";
    const ProgramResult r =
        run_program({"--headless", "--resume", file.string()}, "e2e4", {.env = PLAIN_PATH});
    EXPECT_EQ(r.status, 0) << r.err;
    return bytes_of(file);
}

std::string with_byte(std::string bytes, size_t at, int change) {
    bytes[at] = static_cast<char>(bytes[at] ^ change);
    return bytes;
}

std::string with_le32(std::string bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
    return bytes;
}

struct BadSave {
    const char* name;
    std::string bytes;
    SaveProblem problem;
    const char* reason; // what the program's refusal says
};

// Every kind of file that is no save to go on with, from one good save.
std::vector<BadSave> bad_saves(const std::string& good) {
    const size_t payload = SAVE_HEADER_SIZE;
    // A well-formed file of a game the program cannot be in: ply 7 between two commands.
    EXPECT_EQ(decode(good), SaveProblem::NONE);
    decoded.state.ply = 7;
    const std::string unplayable = encoded(decoded);
    return {
        {"empty", "", SaveProblem::TRUNCATED, "it is cut short (0 bytes of"},
        {"header cut", good.substr(0, 10), SaveProblem::TRUNCATED, "it is cut short (10 bytes"},
        {"half", good.substr(0, good.size() / 2), SaveProblem::TRUNCATED, "it is cut short"},
        {"last byte missing", good.substr(0, good.size() - 1), SaveProblem::TRUNCATED,
         "it is cut short"},
        {"byte flipped in the state", with_byte(good, payload + 40, 0x01), SaveProblem::DAMAGED,
         "it is damaged (its checksum does not match)"},
        {"byte flipped in the record", with_byte(good, good.size() - 100, 0x80),
         SaveProblem::DAMAGED, "it is damaged"},
        {"checksum flipped", with_byte(good, 20, 0x10), SaveProblem::DAMAGED, "it is damaged"},
        {"a byte more", good + "x", SaveProblem::DAMAGED, "it is damaged"},
        {"other version", with_le32(good, 8, SAVE_FORMAT_VERSION + 1), SaveProblem::OTHER_VERSION,
         "it is in version 2 of the format; this program reads version 1"},
        {"other state size", with_le32(good, 12, sizeof(GameState) + 2),
         SaveProblem::OTHER_STATE_SIZE, "it was saved by a build whose game state has"},
        {"other layout", with_le32(good, 16, SAVE_PAYLOAD_SIZE - 8), SaveProblem::OTHER_LAYOUT,
         "it was saved by a build that lays the game out otherwise"},
        {"other file", "[Event \"Casual game\"]\n", SaveProblem::NOT_A_SAVE,
         "it is not a saved game of this program"},
        {"unplayable", unplayable, SaveProblem::NOT_PLAYABLE,
         "it holds no game this program can be in"},
    };
}

TEST(SavedGameBytes, ReadBackAsWrittenAndRefusedByKind) {
    const std::string good = saved_after_a_move(scratch_dir("bytes"));
    ASSERT_EQ(good.size(), SAVE_FILE_SIZE);
    ASSERT_EQ(decode(good), SaveProblem::NONE);
    EXPECT_EQ(encoded(decoded), good);
    EXPECT_EQ(decoded.state.ply, 1); // the computer's reply can still be taken back
    EXPECT_EQ(decoded.record.plies, 2);
    EXPECT_STREQ(decoded.record.moves[0].text, "e4");
    for (const BadSave& bad : bad_saves(good))
        EXPECT_EQ(decode(bad.bytes), bad.problem) << bad.name;
}

TEST(ResumeOption, RefusesABadSaveAndLeavesItAsItWas) {
    const auto dir = scratch_dir("refused");
    for (const BadSave& bad : bad_saves(saved_after_a_move(dir))) {
        const auto file = dir / "bad.sav";
        write_bytes(file, bad.bytes);
        const ProgramResult r =
            run_program({"--headless", "--resume", file.string()}, "e2e4", {.env = PLAIN_PATH});
        EXPECT_EQ(r.status, 2) << bad.name;
        EXPECT_NE(
            r.err.find("zubro: cannot resume the game from " + file.string() + ": " + bad.reason),
            std::string::npos)
            << bad.name << ": " << r.err;
        EXPECT_EQ(r.out, "") << bad.name;
        EXPECT_EQ(bytes_of(file), bad.bytes) << bad.name;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2) << bad.name;
    }
}

// A game is kept in a plain file, replaced whole after every command: a FIFO (which no program
// writes: reading it would wait for ever), a folder or a device is refused at once, and stays
// what it was.
TEST(ResumeOption, RefusesAFifoAFolderOrADeviceAtOnce) {
    namespace fs = std::filesystem;
    const auto dir = scratch_dir("no_plain_file");
    const fs::path fifo = dir / "fifo.sav";
    const fs::path folder = dir / "folder.sav";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(folder);
    const struct {
        fs::path file;
        const char* kind;
        fs::file_type type;
    } cases[] = {
        {fifo, "a FIFO", fs::file_type::fifo},
        {folder, "a folder", fs::file_type::directory},
        {"/dev/null", "a device", fs::file_type::character},
    };
    for (const auto& c : cases) {
        const ProgramResult r = run_program({"--headless", "--resume", c.file.string()}, "e2e4",
                                            {.env = PLAIN_PATH, .timeout_ms = 10000});
        EXPECT_FALSE(r.timed_out) << c.file;
        EXPECT_EQ(r.status, 2) << c.file;
        EXPECT_EQ(r.err, "zubro: cannot resume the game from " + c.file.string() + ": it is " +
                             c.kind + ", not a file a game can be kept in\n")
            << c.file;
        EXPECT_EQ(r.out, "") << c.file;
        EXPECT_EQ(fs::status(c.file).type(), c.type) << c.file;
    }
    EXPECT_TRUE(fs::is_empty(folder));
}

// The done-when of the option: a game left after e2e4 and taken up again gives, from the first
// prompt on, the very lines of the unbroken game (its search, node counts included); what comes
// before them is the screen as it was left, and the screen itself is the same.
TEST(ResumeOption, GoesOnAsTheUnbrokenGame) {
    const auto dir = scratch_dir("unbroken");
    const std::string file = (dir / "s.sav").string();
    const ProgramResult first =
        run_program({"--headless", "--resume", file, "--screenshot", (dir / "left.png").string()},
                    "e2e4", {.env = PLAIN_PATH});
    ASSERT_EQ(first.status, 0) << first.err;
    const ProgramResult second =
        run_program({"--headless", "--resume", file, "--screenshot", (dir / "back.png").string()},
                    "", {.env = PLAIN_PATH});
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(bytes_of(dir / "left.png"), bytes_of(dir / "back.png"));

    const ProgramResult resumed =
        run_program({"--headless", "--resume", file}, "BE\nd2d4", {.env = PLAIN_PATH});
    const ProgramResult unbroken = run_program({"--headless"}, "e2e4BE\nd2d4", {.env = PLAIN_PATH});
    ASSERT_EQ(resumed.status, 0) << resumed.err;
    const auto from_prompt = [](const std::string& out) {
        const size_t at = out.find("Zadej tah:BE");
        return at == std::string::npos ? "" : without_times(out.substr(at));
    };
    EXPECT_NE(from_prompt(resumed.out), "");
    EXPECT_EQ(from_prompt(resumed.out), from_prompt(unbroken.out));
    // Before the prompt: the lines the screen showed, which end the first run's transcript.
    const std::string shown = resumed.out.substr(0, resumed.out.find("Zadej tah:BE"));
    EXPECT_NE(shown, "");
    EXPECT_NE(first.out.find(shown), std::string::npos);
    EXPECT_EQ(shown.find("ZUBRO (Kvintal)"), std::string::npos); // no banner: no new game
}

TEST(ResumeOption, AMissingFileStartsANewGameAndKeepsIt) {
    const auto dir = scratch_dir("missing");
    const auto file = dir / "new.sav";
    const ProgramResult r =
        run_program({"--headless", "--resume", file.string()}, "", {.env = PLAIN_PATH});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, run_program({"--headless"}, "", {.env = PLAIN_PATH}).out);
    EXPECT_EQ(decode(bytes_of(file)), SaveProblem::NONE);
    EXPECT_EQ(decoded.record.plies, 0);
}

// A game killed at a random moment by SIGKILL and taken up again with the moves not yet played
// gives the transcript of the unbroken game from there on: whatever moment the kill came at,
// the file holds the game as it stood after one of the moves (or no file: a new game).
TEST(ResumeOption, AGameKilledAtAnyMomentGoesOnAsTheUnbrokenGame) {
    const auto dir = scratch_dir("kills");
    const std::vector<std::string> unbroken =
        lines_of(without_times(run_program({"--headless"}, keys_from(0), {.env = PLAIN_PATH}).out));
    const auto timed_start = std::chrono::steady_clock::now();
    run_program({"--headless", "--resume", (dir / "timing.sav").string()}, keys_from(0),
                {.env = PLAIN_PATH});
    const auto span = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - timed_start)
                          .count();
    std::mt19937 random(28);
    constexpr int KILLS = 12;
    for (int kill = 0; kill < KILLS; ++kill) {
        const auto file = dir / ("game" + std::to_string(kill) + ".sav");
        const int after_ms = std::uniform_int_distribution<int>(0, static_cast<int>(span))(random);
        run_program(
            {"--headless", "--resume", file.string()}, keys_from(0),
            {.env = PLAIN_PATH, .interrupt_after_ms = after_ms, .interrupt_signal = SIGKILL});
        size_t moves_done = 0;
        size_t lines_shown = prompt_line(unbroken, 0); // no file: a new game, with its banner
        if (std::filesystem::exists(file)) {
            ASSERT_EQ(decode(bytes_of(file)), SaveProblem::NONE) << "kill after " << after_ms;
            moves_done = static_cast<size_t>(decoded.record.plies / 2);
            lines_shown = static_cast<size_t>(decoded.screen.line_count);
        }
        std::printf("kill after %d ms: %zu moves kept\n", after_ms, moves_done);
        const ProgramResult resumed = run_program({"--headless", "--resume", file.string()},
                                                  keys_from(moves_done), {.env = PLAIN_PATH});
        ASSERT_EQ(resumed.status, 0) << resumed.err;
        const std::vector<std::string> lines = lines_of(without_times(resumed.out));
        const size_t prompt = prompt_line(unbroken, moves_done);
        ASSERT_LE(lines_shown, prompt);
        const std::vector<std::string> expected(unbroken.begin() + (prompt - lines_shown),
                                                unbroken.end());
        EXPECT_EQ(lines, expected)
            << "kill after " << after_ms << " ms, " << moves_done << " moves kept";
    }
}

} // namespace

namespace {

// The game record written by runs that go on with the game is the unbroken run's: the game
// written at the end of the first run is written again in its place, the rounds go on. Another
// record file than the first run's gets the game whole, as a new one.
TEST(ResumeOption, TheGameRecordIsWrittenOnAsTheUnbrokenRunWritesIt) {
    const auto dir = scratch_dir("record");
    const std::string save = (dir / "s.sav").string();
    const std::string kept = (dir / "kept.pgn").string();
    const std::vector<std::string> parts = {"e2e4AN\nd2d4", "g1f3", "b1c3"};
    std::string all;
    for (const std::string& keys : parts) {
        all += keys;
        const ProgramResult r =
            run_program({"--headless", "--resume", save, "--pgn", kept}, keys, {.env = PLAIN_PATH});
        ASSERT_EQ(r.status, 0) << r.err;
    }
    const std::string unbroken = (dir / "unbroken.pgn").string();
    ASSERT_EQ(run_program({"--headless", "--pgn", unbroken}, all, {.env = PLAIN_PATH}).status, 0);
    EXPECT_EQ(file_text(kept), file_text(unbroken));
    EXPECT_NE(file_text(kept).find("[Round \"2\"]"), std::string::npos);

    const std::string other = (dir / "other.pgn").string();
    ASSERT_EQ(run_program({"--headless", "--resume", save, "--pgn", other}, "", {.env = PLAIN_PATH})
                  .status,
              0);
    EXPECT_NE(file_text(other).find("1. d4 "), std::string::npos) << file_text(other);
}

// A run without --pgn in between writes no record and leaves what the record file holds as the
// last run with it left it: the next run with the file writes the game on in its place, as the
// unbroken run does. A new game begun in such a run is a new one there, after the games the file
// holds; and a file with anything appended since gets the game anew after it.
TEST(ResumeOption, ARunWithoutTheRecordFileLeavesTheGameToBeWrittenOnInItsPlace) {
    enum class Expected {
        UNBROKEN,          // the unbroken run's record
        LAST_GAME_AFTER,   // the first run's record, then the unbroken run's last game
        WHOLE_AFTER_OTHER, // the first run's record, what was appended, then the unbroken record
    };
    struct Case {
        const char* name;
        std::vector<std::string> parts; // the keys of each run
        std::vector<bool> with_pgn;     // whether that run names the record file
        Expected expected;
    };
    const std::vector<Case> cases = {
        {"one-between", {"e2e4", "d2d4", "g1f3"}, {true, false, true}, Expected::UNBROKEN},
        {"two-between",
         {"e2e4", "d2d4", "g1f3", "b1c3"},
         {true, false, false, true},
         Expected::UNBROKEN},
        {"new-game-between",
         {"e2e4AN\nd2d4", "g1f3AN\nb1c3", "e2e4"},
         {true, false, true},
         Expected::LAST_GAME_AFTER},
        {"appended-between",
         {"e2e4", "d2d4", "g1f3"},
         {true, false, true},
         Expected::WHOLE_AFTER_OTHER},
    };
    const std::string other_game = "[Event \"Other\"]\n\n1. d4 *\n\n";
    for (const Case& c : cases) {
        const auto dir = scratch_dir(std::string("without-") + c.name);
        const std::string save = (dir / "s.sav").string();
        const std::string kept = (dir / "kept.pgn").string();
        std::string all;
        std::string after_first;
        for (size_t i = 0; i < c.parts.size(); ++i) {
            all += c.parts[i];
            if (i + 1 == c.parts.size() && c.expected == Expected::WHOLE_AFTER_OTHER)
                std::ofstream(kept, std::ios::app) << other_game;
            std::vector<std::string> args = {"--headless", "--resume", save};
            if (c.with_pgn[i]) args.insert(args.end(), {"--pgn", kept});
            const ProgramResult r = run_program(args, c.parts[i], {.env = PLAIN_PATH});
            ASSERT_EQ(r.status, 0) << c.name << ": " << r.err;
            if (i == 0) after_first = file_text(kept);
        }
        const std::string unbroken = (dir / "unbroken.pgn").string();
        ASSERT_EQ(run_program({"--headless", "--pgn", unbroken}, all, {.env = PLAIN_PATH}).status,
                  0);
        const std::string whole = file_text(unbroken);
        std::string expected = whole;
        if (c.expected == Expected::LAST_GAME_AFTER)
            expected = after_first + whole.substr(whole.rfind("[Event "));
        if (c.expected == Expected::WHOLE_AFTER_OTHER) expected = after_first + other_game + whole;
        EXPECT_EQ(file_text(kept), expected) << c.name;
    }
}

} // namespace
