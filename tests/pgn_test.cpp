// The game record written by the real program with --pgn: each file read back by pgn-extract,
// a PGN reader of its own that replays every move and writes the game again in its own
// notation, which must be ours to the character; the games as the players made them; the
// transcript untouched; and the file errors said, not passed over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "commands/game_moves.h"
#include "platform/safe_file_writer.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "shell/pgn_games.h"
#include "support/game_harness.h"
#include "support/position_setup.h"
#include "support/program_runner.h"
#include "support/recorded_play.h"
#include "support/scratch_files.h"

namespace {

namespace fs = std::filesystem;

// Runs of white space as one blank, so that two layouts of the same games compare equal.
std::string squeezed(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// pgn-extract reports a move it cannot play, a result the final position contradicts, or
// anything else it dislikes in its log (and keeps the exit status 0); it writes each game it
// accepts again with its own notation: its check and mate marks and the least disambiguation.
// So the log must stay empty and its games must be ours.
void expect_pgn_extract_agrees(const fs::path& pgn) {
    const fs::path log = pgn.parent_path() / "pgn-extract.log";
    const fs::path again = pgn.parent_path() / "pgn-extract.pgn";
    fs::remove(log);
    fs::remove(again);
    ProgramResult r = run_executable(
        PGN_EXTRACT,
        {"-s", "--nobadresults", "-l" + log.string(), "-o" + again.string(), pgn.string()}, "");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(file_text(log), "") << "pgn-extract on " << pgn;
    EXPECT_EQ(squeezed(file_text(again)), squeezed(file_text(pgn)));
}

struct Game {
    std::string tags; // the tag lines
    std::string moves;
};

// The file's games: tag lines, a blank line, the movetext (squeezed), a blank line.
std::vector<Game> games_of(const std::string& text) {
    std::vector<Game> games;
    std::istringstream in(text);
    std::string line;
    Game game;
    bool in_moves = false;
    while (std::getline(in, line)) {
        if (line.empty()) {
            if (in_moves) {
                game.moves = squeezed(game.moves);
                games.push_back(game);
                game = Game{};
            }
            in_moves = !in_moves;
            continue;
        }
        (in_moves ? game.moves : game.tags) += line + "\n";
    }
    return games;
}

std::string tag(const Game& game, const std::string& name) {
    const std::string start = "[" + name + " \"";
    const size_t at = game.tags.find(start);
    if (at == std::string::npos) return "(none)";
    const size_t end = game.tags.find("\"]", at);
    return game.tags.substr(at + start.size(), end - at - start.size());
}

// A position typed into the editor: the board cleared, then the white and the black pieces,
// the side to move, no questions about the rights.
std::string set_up(const std::string& white, const std::string& black, const char* to_move) {
    return "PB\nA\n" + white + "\n" + black + "\n" + to_move + "\nN\n";
}

// Two players, each feature of the notation in a game of its own: both long castlings, both
// en passants and a rook named by its file; a set-up start with Black to move, both short
// castlings, a take-back, a rook named by its rank and each promotion piece, two of them
// capturing; a mate taken back and the game gone on; a mate, and after it a king's move into
// check, refused.
const std::string TWO_PLAYER_GAMES =
    "MZ\n"
    "e2e4g8f6e4e5d7d5e5d6c7d6d2d4d8b6b1c3b8c6c1e3c8f5d1d2e8c8e1c1a7a5h2h3a5a4b2b4a4b3a2b3"
    "e7e6f1e2f8e7g1f3h8e8h1e1" +
    set_up("Ke1\nVh1\npa7\npb7\npf2\nJc1\n", "Ke8\nVh8\nVa6\nVa4\npa2\npb2\nJc8\n", "C") +
    "e8g8e1g1a6b6ZU\na6a5a7a8\nb2c1Lb7c8Sa2a1T"
    "AN\nf2f3e7e5g2g4d8h4ZU\nb8c6"
    "AN\ne2e4e7e5d1h5b8c6f1c4g8f6h5f7e8e7EN";

} // namespace

TEST(GameRecord, TwoPlayerGamesReadBackMoveForMove) {
    const fs::path pgn = scratch_dir("two_players") / "games.pgn";
    ProgramResult r =
        run_program({"--headless", "--pgn", pgn.string()}, TWO_PLAYER_GAMES, {PLAIN_PATH});
    EXPECT_EQ(r.status, 0) << r.err;
    // Only the king's move into check is refused, and it is answered as any refusal is.
    const size_t refusal = r.out.find("Cerny kral na E7 v sachu\nChybny tah nebo prikaz\n");
    EXPECT_NE(refusal, std::string::npos);
    EXPECT_EQ(r.out.find("Chybny tah nebo prikaz"), r.out.find("Chybny", refusal));
    expect_pgn_extract_agrees(pgn);
    std::istringstream file(file_text(pgn));
    for (std::string line; std::getline(file, line);) EXPECT_LE(line.size(), 79u) << line;

    const std::vector<Game> games = games_of(file_text(pgn));
    ASSERT_EQ(games.size(), 4u) << file_text(pgn);
    const struct {
        const char* result;
        const char* fen;
        const char* moves;
    } expected[] = {
        {"*", "(none)",
         "1. e4 Nf6 2. e5 d5 3. exd6 cxd6 4. d4 Qb6 5. Nc3 Nc6 6. Be3 Bf5 7. Qd2 O-O-O 8. "
         "O-O-O a5 9. h3 a4 10. b4 axb3 11. axb3 e6 12. Be2 Be7 13. Nf3 Rhe8 14. Rhe1 *"},
        {"*", "2n1k2r/PP6/r7/8/r7/8/pp3P2/2N1K2R b Kk - 0 1",
         "1... O-O 2. O-O R6a5 3. a8=Q bxc1=B 4. bxc8=N a1=R *"},
        {"*", "(none)", "1. f3 e5 2. g4 Nc6 *"},
        {"1-0", "(none)", "1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0"},
    };
    for (size_t i = 0; i < games.size(); ++i) {
        const Game& g = games[i];
        EXPECT_EQ(g.moves, expected[i].moves) << "game " << i + 1;
        EXPECT_EQ(tag(g, "Result"), expected[i].result) << "game " << i + 1;
        EXPECT_EQ(tag(g, "FEN"), expected[i].fen) << "game " << i + 1;
        EXPECT_EQ(tag(g, "SetUp"), std::string(expected[i].fen) == "(none)" ? "(none)" : "1");
        EXPECT_EQ(tag(g, "Round"), std::to_string(i + 1));
        EXPECT_EQ(tag(g, "White"), "Hrac");
        EXPECT_EQ(tag(g, "Black"), "Hrac");
        EXPECT_EQ(g.tags.rfind("[Event \"Casual game\"]\n[Site \"?\"]\n[Date \"", 0), 0u)
            << "the seven tags come first, in their order: " << g.tags;
        const std::string date = tag(g, "Date");
        ASSERT_EQ(date.size(), 10u) << date;
        EXPECT_TRUE(date[4] == '.' && date[7] == '.') << date;
    }

    // The record changes nothing the player sees.
    ProgramResult plain = run_program({"--headless"}, TWO_PLAYER_GAMES, {PLAIN_PATH});
    EXPECT_EQ(plain.out, r.out);
    EXPECT_EQ(plain.err, r.err);
}

// Against the computer, in set-up positions so that the searches stay short: the names follow
// who made each side's moves, a side that made none is the one who would have answered, and
// the result follows the mate or stalemate, whoever gave it.
TEST(GameRecord, GamesAgainstTheComputerNameWhoPlayedAndEndInTheirResult) {
    const std::string mate_in_one = set_up("Kg1\nVa1\n", "Kg8\npf7\npg7\nph7\n", "B");
    const std::string keys = "TI\n2\n" + mate_in_one + "SP\n" + mate_in_one + "a1a8" +
                             set_up("Kh1\nDb5\n", "Ka8\n", "B") + "b5b6" +
                             set_up("Ke1\npe2\n", "Ke8\npe7\n", "B") + "e2e4ZU\ne7e6" +
                             "AN\nTI\n2\nSP\nEN";
    const fs::path pgn = scratch_dir("computer") / "games.pgn";
    ProgramOptions options{PLAIN_PATH};
    options.timeout_ms = 120000;
    ProgramResult r = run_program({"--headless", "--pgn", pgn.string()}, keys, options);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("GRATULUJI. MAT!"), std::string::npos);
    EXPECT_NE(r.out.find("PAT!"), std::string::npos);
    expect_pgn_extract_agrees(pgn);

    const std::vector<Game> games = games_of(file_text(pgn));
    ASSERT_EQ(games.size(), 5u) << file_text(pgn);
    const struct {
        const char* white;
        const char* black;
        const char* result;
        const char* moves_begin;
    } expected[] = {
        {"ZUBRO 0.5", "Hrac", "1-0", "1. Ra8# 1-0"},
        {"Hrac", "ZUBRO 0.5", "1-0", "1. Ra8# 1-0"},
        {"Hrac", "ZUBRO 0.5", "1/2-1/2", "1. Qb6 1/2-1/2"},
        // The computer's reply taken back, the player moved for Black, the computer for White.
        {"Hrac:ZUBRO 0.5", "Hrac", "*", "1. e4 e6 2. "},
        {"ZUBRO 0.5", "Hrac", "*", "1. "},
    };
    for (size_t i = 0; i < games.size(); ++i) {
        const Game& g = games[i];
        EXPECT_EQ(tag(g, "White"), expected[i].white) << "game " << i + 1;
        EXPECT_EQ(tag(g, "Black"), expected[i].black) << "game " << i + 1;
        EXPECT_EQ(tag(g, "Result"), expected[i].result) << "game " << i + 1;
        EXPECT_EQ(g.moves.rfind(expected[i].moves_begin, 0), 0u)
            << "game " << i + 1 << ": " << g.moves;
    }
    EXPECT_EQ(tag(games[4], "SetUp"), "(none)");
    EXPECT_EQ(std::count(games[4].moves.begin(), games[4].moves.end(), ' '), 2)
        << "one move of the computer's: " << games[4].moves;
}

// The game is in the file when it ends, not only when the program does: with its input still
// open, the program writes the mated game while it waits for the next command, and is killed
// there.
TEST(GameRecord, AFinishedGameIsWrittenAtOnce) {
    const fs::path pgn = scratch_dir("at_once") / "games.pgn";
    ProgramOptions options{PLAIN_PATH};
    options.kill_on_file = pgn.string(); // standard input stays open
    options.kill_on_file_text = "Qh4# 0-1";
    options.timeout_ms = 30000;
    ProgramResult r =
        run_program({"--headless", "--pgn", pgn.string()}, "MZ\nf2f3e7e5g2g4d8h4", options);
    EXPECT_FALSE(r.timed_out) << "the game never reached the file";
    EXPECT_TRUE(r.killed);
    EXPECT_EQ(r.status, -SIGKILL) << "the program ended by itself";
    const std::vector<Game> games = games_of(file_text(pgn));
    ASSERT_EQ(games.size(), 1u) << file_text(pgn);
    EXPECT_EQ(games[0].moves, "1. f3 e5 2. g4 Qh4# 0-1");
    expect_pgn_extract_agrees(pgn);
}

// Ctrl-C in the middle of the computer's search ends the program as Ctrl-Break: the game so
// far is written, unfinished. So do the signals that count as Ctrl-C: SIGTERM, SIGHUP, and
// SIGQUIT (Ctrl-\ in the terminal).
TEST(GameRecord, CtrlCDuringASearchWritesTheGameSoFar) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        const fs::path pgn = scratch_dir("ctrl_c") / "games.pgn";
        ProgramOptions options{PLAIN_PATH};
        options.interrupt_on_output = "HLOUBKA=2"; // the computer's search is under way
        options.interrupt_signal = signal;
        options.timeout_ms = 30000;
        ProgramResult r = run_program({"--headless", "--pgn", pgn.string()},
                                      "MZ\ne2e4e7e5MZ\nTI\n10\nd2d4", options);
        EXPECT_FALSE(r.timed_out) << strsignal(signal);
        EXPECT_EQ(r.status, 0) << strsignal(signal);
        EXPECT_EQ(r.out.find("Pocitac zahral"), std::string::npos) << "the search was not stopped";
        const std::vector<Game> games = games_of(file_text(pgn));
        ASSERT_EQ(games.size(), 1u) << strsignal(signal) << ": " << file_text(pgn);
        EXPECT_EQ(games[0].moves, "1. e4 e5 2. d4 *");
        EXPECT_EQ(tag(games[0], "White"), "Hrac");
        EXPECT_EQ(tag(games[0], "Black"), "Hrac");
        expect_pgn_extract_agrees(pgn);
    }
}

// The person at the keyboard is named in the language the game speaks, alone and beside the
// computer on one side (the computer's reply taken back and played by the person).
TEST(GameRecord, ThePersonIsNamedInTheLanguageOfTheGame) {
    const fs::path pgn = scratch_dir("english") / "games.pgn";
    ProgramResult r = run_program({"--headless", "--lang", "en", "--pgn", pgn.string()},
                                  "TI\n1\ne2e4ZU\ne7e5EN", {PLAIN_PATH});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::vector<Game> games = games_of(file_text(pgn));
    ASSERT_EQ(games.size(), 1u) << file_text(pgn);
    EXPECT_EQ(tag(games[0], "White"), "Player:ZUBRO 0.5");
    EXPECT_EQ(tag(games[0], "Black"), "Player");
    expect_pgn_extract_agrees(pgn);
}

// Each run appends; a run without a game adds nothing.
TEST(GameRecord, RunsAppendToTheFile) {
    const fs::path pgn = scratch_dir("append") / "games.pgn";
    const std::string keys[] = {"MZ\ne2e4EN", "EN", "MZ\nd2d4EN"};
    for (const std::string& k : keys)
        EXPECT_EQ(run_program({"--headless", "--pgn", pgn.string()}, k, {PLAIN_PATH}).status, 0);
    const std::vector<Game> games = games_of(file_text(pgn));
    ASSERT_EQ(games.size(), 2u) << file_text(pgn);
    EXPECT_EQ(games[0].moves, "1. e4 *");
    EXPECT_EQ(games[1].moves, "1. d4 *");
    expect_pgn_extract_agrees(pgn);
}

// A file whose last game another program left without a line end, or without the empty line
// after it, gets them before the next game, which so begins on a line of its own.
TEST(GameRecord, AGameAppendedBeginsOnALineOfItsOwnAfterAnEmptyOne) {
    const std::string old_game =
        "[Event \"Casual game\"]\n[Site \"?\"]\n[Date \"2026.12.31\"]\n[Round \"1\"]\n"
        "[White \"Hrac\"]\n[Black \"Hrac\"]\n[Result \"*\"]\n\n1. d4 d5 *";
    const struct {
        const char* end;
        const char* added;
    } cases[] = {{"", "\n\n"}, {"\n", "\n"}, {"\n\n", ""}};
    for (const auto& c : cases) {
        const fs::path pgn = scratch_dir("fresh_line") / "games.pgn";
        std::ofstream(pgn, std::ios::binary) << old_game << c.end;
        ASSERT_EQ(
            run_program({"--headless", "--pgn", pgn.string()}, "MZ\ne2e4EN", {PLAIN_PATH}).status,
            0);
        const std::string text = file_text(pgn);
        const std::string before = old_game + c.end + c.added;
        EXPECT_EQ(text.compare(0, before.size(), before), 0) << text;
        EXPECT_EQ(text.substr(before.size(), 7), "[Event ") << text;
        const std::vector<Game> games = games_of(text);
        ASSERT_EQ(games.size(), 2u) << text;
        EXPECT_EQ(games[0].moves, "1. d4 d5 *");
        EXPECT_EQ(games[1].moves, "1. e4 *");
        expect_pgn_extract_agrees(pgn);
    }
}

// A file that cannot be opened stops the program before the game begins, window or not; one
// that fails later is said when it fails, and the program ends with a failing status.
TEST(GameRecord, FileErrorsAreSaidAndFail) {
    const fs::path dir = scratch_dir("errors");
    const std::string missing = (dir / "no_such_dir" / "games.pgn").string();
    const struct {
        std::vector<std::string> args;
        const char* why;
    } refused[] = {
        {{"--headless", "--pgn", missing}, "No such file or directory"},
        {{"--pgn", missing}, "No such file or directory"},
        {{"--headless", "--pgn", dir.string()}, "Is a directory"},
    };
    for (const auto& c : refused) {
        ProgramResult r = run_program(c.args, "MZ\ne2e4EN", {PLAIN_PATH});
        EXPECT_EQ(r.status, 1) << c.args.back();
        EXPECT_EQ(r.out, "") << "no game was started";
        EXPECT_EQ(r.err,
                  "zubro: cannot write the game record to " + c.args.back() + ": " + c.why + "\n");
    }

    ProgramResult full =
        run_program({"--headless", "--pgn", "/dev/full"}, "MZ\ne2e4EN", {PLAIN_PATH});
    EXPECT_EQ(full.status, 1);
    // Said on a line of its own, not after the text screen's "Loading..."; the farewell follows.
    EXPECT_EQ(full.err.rfind("Loading...\nzubro: the game record could not be written to "
                             "/dev/full (",
                             0),
              0u)
        << full.err;
    EXPECT_TRUE(full.err.ends_with("device\n\n\n ZUBRO od Kravla\n\n")) << full.err;
    EXPECT_NE(full.out.find("Zadej tah:EN"), std::string::npos) << "the game went on";

    const fs::path unused = dir / "unused.pgn";
    const std::vector<std::string> usage_errors[] = {
        {"--headless", "--pgn"},
        {"--uci", "--pgn", unused.string()},
        {"--perft", "1", "--pgn", unused.string()},
        {"--bench", "1", "--pgn", unused.string()},
    };
    for (const auto& args : usage_errors) {
        ProgramResult r = run_program(args, "", {PLAIN_PATH});
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_NE(r.err.find("--pgn"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(unused));
}

// --- the file under faults: a full disk, a kill at any step, two runs on one file ------------
//
// The games are played in-process, as the commands record them, and written with save_game;
// the kills and the second run are child processes of the test.

namespace {

void new_recorded_game(const std::vector<const char*>& moves) {
    new_game();
    record_new_game();
    for (const char* m : moves) play_recorded(m);
}

// The game's last move taken back and `instead` played: the board is set up again from the
// moves before it, the record only loses its last move, as ZU leaves it.
void replace_last_move(const std::vector<const char*>& moves, const char* instead) {
    record_take_back();
    new_game();
    for (size_t i = 0; i + 1 < moves.size(); ++i) {
        generate_moves(1);
        make_move(find_record(sq(moves[i]), sq(moves[i] + 2)));
        commit_last_move();
    }
    play_recorded(instead);
}

const std::vector<const char*> FOOLS_MATE{"f2f3", "e7e5", "g2g4", "d8h4"};
const std::vector<const char*> FOOLS_MATE_OTHER_PAWN{"f2f4", "e7e5", "g2g4", "d8h4"};
constexpr const char* MATE_TEXT = "1. f3 e5 2. g4 Qh4# 0-1";
constexpr const char* REPLACED_TEXT = "1. f3 e5 2. g4 Nc6 *";

size_t games_with(const std::vector<Game>& games, const std::string& moves) {
    return static_cast<size_t>(
        std::count_if(games.begin(), games.end(), [&](const Game& g) { return g.moves == moves; }));
}

// Starts body in a child process, which ends with it.
template <typename Body>
pid_t fork_child(Body body) {
    const pid_t pid = fork();
    if (pid == 0) {
        body();
        _exit(0);
    }
    return pid;
}

// Runs body in a child process; the child's exit status.
template <typename Body>
int in_child(Body body) {
    const pid_t pid = fork_child(body);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const char* kill_step = nullptr;
constexpr int KILLED = 77;

void kill_at_step(const char* step) {
    if (std::strcmp(step, kill_step) == 0) _exit(KILLED); // as SIGKILL: nothing runs after
}

} // namespace

// A kill at each step of writing a game, first when the mate is appended, then when the mate,
// taken back, gives way to the game gone on: the file always holds the game before it whole
// and one whole version of this game (none only when it was killed before its first text).
TEST(GameRecordFaults, AKillAtAnyStepLosesNoGameAndTearsNone) {
    const struct {
        const char* step;
        bool while_replacing;
        const char* left;
    } cases[] = {
        {"locked", false, ""},
        {"appending", false, ""},
        {"appended", false, MATE_TEXT},
        {"locked", true, MATE_TEXT},
        {"new file made", true, MATE_TEXT},
        {"start copied", true, MATE_TEXT},
        {"text written", true, MATE_TEXT},
        {"synced", true, MATE_TEXT},
        {"renamed", true, REPLACED_TEXT},
        {"no step", true, REPLACED_TEXT},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.step) + (c.while_replacing ? " (replacing)" : "");
        const fs::path pgn = scratch_dir("kill") / "games.pgn";
        const int status = in_child([&] {
            std::string why;
            if (!open_pgn_file(pgn.string(), why)) _exit(1);
            reset_game();
            new_recorded_game({"e2e4", "e7e5"});
            save_game(); // as AN leaves it
            kill_step = c.step;
            if (!c.while_replacing) set_write_step_watch(kill_at_step);
            new_recorded_game(FOOLS_MATE);
            save_game();
            set_write_step_watch(kill_at_step);
            replace_last_move(FOOLS_MATE, "b8c6");
            save_game();
            set_write_step_watch(nullptr);
        });
        EXPECT_EQ(status, std::strcmp(c.step, "no step") == 0 ? 0 : KILLED) << what;
        const std::vector<Game> games = games_of(file_text(pgn));
        const std::string left = c.left;
        ASSERT_EQ(games.size(), left.empty() ? 1u : 2u) << what << ":\n" << file_text(pgn);
        EXPECT_EQ(games[0].moves, "1. e4 e5 *") << what;
        if (!left.empty()) {
            EXPECT_EQ(games[1].moves, left) << what;
        }
        expect_pgn_extract_agrees(pgn);

        // A new file the killed run left beside the record goes with the next game written.
        EXPECT_EQ(in_child([&] {
                      std::string why;
                      if (!open_pgn_file(pgn.string(), why)) _exit(1);
                      reset_game();
                      new_recorded_game({"d2d4"});
                      save_game();
                  }),
                  0);
        for (const auto& entry : fs::directory_iterator(pgn.parent_path()))
            EXPECT_EQ(entry.path().filename().string().rfind(".games.pgn.zubro-", 0),
                      std::string::npos)
                << what << ": " << entry.path();
    }
}

// Two runs write to one file at the same moments, each a mate and then, after a take-back,
// the game gone on in its place: every game of both is there, whole, in its last form (and
// a mate whose replacing found the other run's game behind it stays as well).
TEST(GameRecordFaults, TwoRunsOnOneFileKeepEveryGameOfBoth) {
    constexpr int GAMES = 25;
    const fs::path pgn = scratch_dir("two_runs") / "games.pgn";
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    const auto run = [&](const std::vector<const char*>& mate) {
        return fork_child([&, mate] {
            std::string why;
            if (!open_pgn_file(pgn.string(), why)) _exit(1);
            char go = 0;
            if (read(start[0], &go, 1) != 1) _exit(1);
            reset_game();
            for (int i = 0; i < GAMES; ++i) {
                new_recorded_game(mate);
                save_game();
                replace_last_move(mate, "b8c6");
                save_game();
            }
            _exit(pgn_file_failed() ? 1 : 0);
        });
    };
    const pid_t first = run(FOOLS_MATE);
    const pid_t second = run(FOOLS_MATE_OTHER_PAWN);
    ASSERT_EQ(write(start[1], "gg", 2), 2);
    for (pid_t pid : {first, second}) {
        int status = -1;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    close(start[0]);
    close(start[1]);
    const std::vector<Game> games = games_of(file_text(pgn));
    EXPECT_EQ(games_with(games, REPLACED_TEXT), static_cast<size_t>(GAMES));
    EXPECT_EQ(games_with(games, "1. f4 e5 2. g4 Nc6 *"), static_cast<size_t>(GAMES));
    const size_t mates =
        games_with(games, MATE_TEXT) + games_with(games, "1. f4 e5 2. g4 Qh4# 0-1");
    EXPECT_EQ(games.size(), 2 * GAMES + mates) << "only whole games of the two runs";
    expect_pgn_extract_agrees(pgn);
}

// A small file system that fills in the middle of a run and is freed again, twice: each save
// leaves the file as it was or adds the game whole. A game that met the full disk is cut back
// (a partial text would have the next game glued onto it), a mate replaced while the disk is
// full stays as it was, and the games after the disk was freed follow whole.
TEST(GameRecordFaults, AFullDiskLeavesTheFileWholeAndTheGamesAfterItFollowWhole) {
    const fs::path dir = scratch_dir("full_disk") / "small";
    fs::create_directory(dir);
    if (mount("zubro-test", dir.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no small file system can be mounted here: " << std::strerror(errno);
    struct Unmount {
        fs::path dir;
        ~Unmount() { umount2(dir.c_str(), MNT_DETACH); }
    } unmount{dir};
    const fs::path pgn = dir / "games.pgn";
    const fs::path filler = dir / "filler";
    const auto fill_the_disk = [&] {
        std::ofstream out(filler, std::ios::binary | std::ios::app);
        const std::string block(4096, 'x');
        while (out.write(block.data(), block.size()) && out.flush()) {
        }
    };
    std::string why;
    ASSERT_TRUE(open_pgn_file(pgn.string(), why)) << why;
    reset_game();
    const char* const shuffle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    int written = 0, refused = 0;
    for (int game = 1; game <= 40; ++game) {
        if (game == 10 || game == 30) fill_the_disk();
        if (game == 20 || game == 36) fs::remove(filler);
        const std::string before = file_text(pgn);
        std::vector<const char*> moves;
        // Longer than a fifth of a page: the end of the file's last page cannot take them all.
        for (int i = 0; i < 100 + 4 * (game % 5); ++i) moves.push_back(shuffle[i % 4]);
        new_recorded_game(moves);
        save_game();
        const std::string after = file_text(pgn);
        if (after == before) {
            ++refused;
        } else {
            ++written;
            EXPECT_EQ(after.compare(0, before.size(), before), 0) << "game " << game;
            EXPECT_EQ(games_of(after.substr(before.size())).size(), 1u) << "game " << game;
        }
        if (game == 15) { // a mate, and on the full disk the game gone on in its place
            fs::remove(filler);
            new_recorded_game(FOOLS_MATE);
            save_game();
            fill_the_disk();
            const std::string with_mate = file_text(pgn);
            replace_last_move(FOOLS_MATE, "b8c6");
            save_game();
            EXPECT_EQ(file_text(pgn), with_mate);
        }
    }
    std::printf("%d games written, %d refused on the full disk\n", written, refused);
    EXPECT_TRUE(pgn_file_failed());
    EXPECT_GE(refused, 6) << "the disk was full";
    EXPECT_GE(written, 20);
    const std::vector<Game> games = games_of(file_text(pgn));
    EXPECT_EQ(games.size(), static_cast<size_t>(written) + 1) << file_text(pgn);
    EXPECT_EQ(games_with(games, MATE_TEXT), 1u);
    expect_pgn_extract_agrees(pgn);
}

// A mate taken back and the game gone on, where the record may not be replaced by a new file:
// a folder that takes no new file, a sticky folder (as /tmp) holding another user's record, an
// append-only file. The game as it went on follows its old form, and the reason is said; both
// are kept and the run is no failure. (Run as another user, nobody, and with chattr: as root.)
TEST(GameRecordFaults, AGameThatCannotTakeItsOldFormsPlaceFollowsIt) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to run as another user and to use chattr";
    constexpr const char* NOBODY = "65534";
    const struct {
        const char* what;
        mode_t folder_mode;
        bool as_nobody;
        bool append_only;
        std::string reason;
    } cases[] = {
        {"a folder that takes no new file", 0755, true, false, "Permission denied"},
        {"a sticky folder, the record another user's", 01777, true, false,
         "Operation not permitted"},
        {"an append-only file", 0755, false, true, "Operation not permitted"},
    };
    for (const auto& c : cases) {
        const fs::path dir = scratch_dir("not_replaced") / "folder";
        fs::create_directory(dir);
        ASSERT_EQ(chmod(dir.c_str(), c.folder_mode), 0);
        const fs::path pgn = dir / "games.pgn";
        std::ofstream(pgn).close();
        ASSERT_EQ(chmod(pgn.c_str(), 0666), 0);
        if (c.append_only &&
            run_executable("/usr/bin/chattr", {"+a", pgn.string()}, "").status != 0) {
            std::printf("no append-only files on this file system: %s left out\n", c.what);
            continue;
        }
        std::vector<std::string> args{"--headless", "--pgn", pgn.string()};
        if (c.as_nobody) {
            args.insert(args.begin(),
                        {"--reuid=" + std::string(NOBODY), "--regid=" + std::string(NOBODY),
                         "--clear-groups", ZUBRO_BINARY});
        }
        const ProgramResult r =
            run_executable(c.as_nobody ? "/usr/bin/setpriv" : ZUBRO_BINARY, args,
                           "MZ\nf2f3e7e5g2g4d8h4ZU\nb8c6EN\n", {PLAIN_PATH});
        if (c.append_only) run_executable("/usr/bin/chattr", {"-a", pgn.string()}, "");
        EXPECT_EQ(r.status, 0) << c.what << ": " << r.err;
        const std::vector<Game> games = games_of(file_text(pgn));
        ASSERT_EQ(games.size(), 2u) << c.what << ": " << file_text(pgn);
        EXPECT_EQ(games[0].moves, MATE_TEXT) << c.what;
        EXPECT_EQ(games[1].moves, REPLACED_TEXT) << c.what;
        EXPECT_NE(r.err.find("zubro: the game record " + pgn.string() +
                             " could not be replaced (replacing the game): " + c.reason +
                             "; the game as it went on follows its old form\n"),
                  std::string::npos)
            << c.what << ": " << r.err;
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(dir))
            left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"games.pgn"}) << c.what << ": nothing beside";
        expect_pgn_extract_agrees(pgn);
    }
}
