// The real program, run as a child process: the headless contract that scripts rely on, the
// screenshot, the failure without a display, the window platform's shutdown, and the options.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "support/png_reader.h"
#include "support/program_runner.h"
#include "support/scratch_files.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* FAREWELL = "\n\n ZUBRO od Kravla\n\n";
constexpr uint32_t RGB_RED = 0xAA0000, RGB_LIGHTGRAY = 0xAAAAAA, RGB_DARKGRAY = 0x555555,
                   RGB_WHITE = 0xFFFFFF, RGB_BLACK = 0x000000;

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        result.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

// No intro program on the way and no display to open a window on.
const std::vector<std::string> NO_DISPLAY{"PATH=/usr/bin:/bin", "DISPLAY", "WAYLAND_DISPLAY",
                                          "SDL_VIDEODRIVER"};

void expect_start_screen(const Picture& p) {
    ASSERT_EQ(p.width, 640);
    ASSERT_EQ(p.height, 480);
    EXPECT_EQ(p.at(0, 0), RGB_RED) << "frame";
    EXPECT_EQ(p.at(11, 151), RGB_DARKGRAY) << "a1";
    EXPECT_EQ(p.at(151, 151), RGB_LIGHTGRAY) << "h1";
    EXPECT_EQ(p.at(100, 146), RGB_WHITE) << "white pawn e2";
    EXPECT_EQ(p.at(100, 46), RGB_BLACK) << "black pawn e7";
    bool title = false;
    for (int x = 300; x < 324; ++x)
        for (int y = 10; y < 34; ++y) title = title || p.at(x, y) == RGB_DARKGRAY;
    EXPECT_TRUE(title) << "title at (300, 10)";
}

} // namespace

TEST(Headless, TranscriptOnStdoutTextScreenOnStderrAndTheScreenAsPng) {
    const fs::path png = scratch_dir("start") / "start.png";
    ProgramResult r = run_program({"--headless", "--screenshot", png.string()}, "EN", {PLAIN_PATH});
    EXPECT_EQ(r.status, 0);
    const std::vector<std::string> out = lines(r.out);
    ASSERT_EQ(out.size(), 4u) << r.out;
    EXPECT_EQ(out[0].rfind("ZUBRO (Kvintal) SACHOVY PROGRAM od ", 0), 0u);
    EXPECT_EQ(out[3], "Zadej tah:EN");
    EXPECT_EQ(r.out.back(), '\n');
    // No intro program on the path: nothing is said about it.
    EXPECT_EQ(r.err, std::string("Loading...") + FAREWELL);

    Picture picture;
    std::string why;
    ASSERT_TRUE(read_png(png.string(), picture, why)) << why;
    expect_start_screen(picture);
}

TEST(Headless, LineFeedIsEnterAndTheOpenLineIsWrittenAtTheEnd) {
    ProgramResult r = run_program({"--headless"}, "xy\nmz\nab", {PLAIN_PATH});
    EXPECT_EQ(r.status, 0);
    const std::vector<std::string> out = lines(r.out);
    ASSERT_EQ(out.size(), 8u) << r.out;
    EXPECT_EQ(out[3], "Zadej tah:xy");
    EXPECT_EQ(out[4], "Chybny tah nebo prikaz");
    EXPECT_EQ(out[5], "Zadej tah:mz");
    EXPECT_EQ(out[6], "HRAC - HRAC aktivovano");
    EXPECT_EQ(out[7], "Zadej tah:ab");
    EXPECT_EQ(r.out.substr(r.out.size() - 13), "Zadej tah:ab\n");
    EXPECT_EQ(r.err, std::string("Loading...") + FAREWELL);
}

// A script written with Windows line ends (CR LF) plays as the same script with line feeds, and
// so does one with carriage returns alone; two carriage returns are two Enters. The editor's
// dialogue is where an Enter too many would show: an empty line ends a colour's pieces.
TEST(Headless, ACrLfIsOneEnterAsALineFeedOrACarriageReturnAloneIs) {
    const std::string editor = "PB\nA\nKe1\nDd1\n\nKe8\n\nC\nN\nBE\nZL\nEN\n";
    auto with = [](std::string keys, const std::string& line_end) {
        for (size_t at = keys.find('\n'); at != std::string::npos;
             at = keys.find('\n', at + line_end.size()))
            keys.replace(at, 1, line_end);
        return keys;
    };
    const ProgramResult plain = run_program({"--headless"}, editor, {PLAIN_PATH});
    ASSERT_EQ(plain.status, 0);
    ASSERT_NE(plain.out.find("Oceneni pozice: -"), std::string::npos) << plain.out;
    for (const char* line_end : {"\r\n", "\r"}) {
        const ProgramResult r = run_program({"--headless"}, with(editor, line_end), {PLAIN_PATH});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, plain.out) << "line end " << (line_end[1] == 0 ? "CR" : "CR LF");
        EXPECT_EQ(r.err, plain.err);
    }
    const ProgramResult two = run_program({"--headless"}, "BE\r\rEN\r\n", {PLAIN_PATH});
    const std::vector<std::string> out = lines(two.out);
    ASSERT_EQ(out.size(), 8u) << two.out;
    EXPECT_EQ(out[5], "Zadej tah:");
    EXPECT_EQ(out[6], "Chybny tah nebo prikaz");
    EXPECT_EQ(out[7], "Zadej tah:EN");
}

// SIGTERM and SIGHUP, as sent by a system shutting down or a terminal closed, and SIGQUIT
// (Ctrl-\ in the terminal) count as Ctrl-C.
TEST(Headless, CtrlCTermAndHangUpQuitLikeCtrlBreakAtThePromptAndInTheMiddleOfASearch) {
    // The signal comes once the program has answered MZ (it is waiting for the next command), or
    // once the search reports its second iteration.
    constexpr const char* AT_THE_PROMPT = "HRAC - HRAC aktivovano\n";
    constexpr const char* IN_THE_SEARCH = "HLOUBKA=2";
    struct Case {
        const char* what;
        std::string keys;
        const char* after;
        int signal;
    };
    const Case cases[] = {
        {"SIGINT at the prompt", "MZ\n", AT_THE_PROMPT, SIGINT},
        {"SIGINT during a deep search", "TI\n10\nSP\n", IN_THE_SEARCH, SIGINT},
        {"SIGTERM at the prompt", "MZ\n", AT_THE_PROMPT, SIGTERM},
        {"SIGTERM during a deep search", "TI\n10\nSP\n", IN_THE_SEARCH, SIGTERM},
        {"SIGHUP at the prompt", "MZ\n", AT_THE_PROMPT, SIGHUP},
        {"SIGHUP during a deep search", "TI\n10\nSP\n", IN_THE_SEARCH, SIGHUP},
        {"SIGQUIT at the prompt", "MZ\n", AT_THE_PROMPT, SIGQUIT},
        {"SIGQUIT during a deep search", "TI\n10\nSP\n", IN_THE_SEARCH, SIGQUIT},
    };
    for (const Case& c : cases) {
        const fs::path png = scratch_dir("interrupt") / "interrupted.png";
        ProgramOptions options{PLAIN_PATH};
        options.interrupt_on_output = c.after; // standard input stays open: no end of input
        options.interrupt_signal = c.signal;
        options.timeout_ms = 20000;
        ProgramResult r =
            run_program({"--headless", "--screenshot", png.string()}, c.keys, options);
        EXPECT_FALSE(r.timed_out) << c.what;
        EXPECT_EQ(r.status, 0) << c.what;
        EXPECT_EQ(r.err, std::string("Loading...") + FAREWELL) << c.what;
        ASSERT_FALSE(r.out.empty()) << c.what;
        EXPECT_EQ(r.out.back(), '\n') << c.what << ": the open line is flushed too";
        Picture picture;
        std::string why;
        ASSERT_TRUE(read_png(png.string(), picture, why)) << c.what << ": " << why;
        EXPECT_EQ(picture.at(0, 0), RGB_RED) << c.what;
    }
}

// Typed-ahead keys wait for the prompt; only an Escape is seen by the search's key test.
TEST(Headless, AnEscapeInTheInputStopsTheNextSearch) {
    ProgramOptions options{PLAIN_PATH};
    options.timeout_ms = 20000;
    ProgramResult r = run_program({"--headless"},
                                  "TI\n10\nSP\n\x1b"
                                  "EN\n",
                                  options);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(lines(r.out).back(), "Zadej tah:EN");
}

TEST(Headless, RunsTheIntroProgramWhenThereIsOne) {
    const fs::path dir = scratch_dir("intro");
    const fs::path log = dir / "intro.log";
    {
        std::ofstream intro(dir / "intro.exe");
        intro << "#!/bin/sh\necho \"$@\" > '" << log.string() << "'\n";
    }
    chmod((dir / "intro.exe").c_str(), 0755);
    ProgramResult r =
        run_program({"--headless"}, "EN", {{"PATH=" + dir.string() + ":/usr/bin:/bin"}});
    EXPECT_EQ(r.status, 0);
    std::ifstream written(log);
    std::string arguments;
    std::getline(written, arguments);
    EXPECT_EQ(arguments, "/W10 /FAD /KEY");
}

// The intro reads from /dev/null, not the game's keys; and whatever it leaves running goes
// with the game, here ended by SIGTERM during the intro: nothing holds the game's output open
// after the game, so a pipe reading it sees its end.
TEST(Headless, TheIntroTakesNoKeysAndEndsWithTheGame) {
    const fs::path dir = scratch_dir("intro_apart");
    const fs::path read_log = dir / "read.log";
    const auto write_intro = [&](const std::string& body) {
        std::ofstream(dir / "intro.exe") << "#!/bin/sh\n" << body;
        chmod((dir / "intro.exe").c_str(), 0755);
    };
    const std::vector<std::string> path{"PATH=" + dir.string() + ":/usr/bin:/bin"};

    write_intro("head -c 3 > '" + read_log.string() + "'\n");
    ProgramResult r = run_program({"--headless"}, "MZ\nEN", {path});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Zadej tah:MZ\nHRAC - HRAC aktivovano\n"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(read_log));
    EXPECT_EQ(file_text(read_log), "") << "the intro read the game's keys";

    write_intro("sleep 30\n");
    ProgramOptions options{path};
    options.interrupt_after_ms = 500;
    options.interrupt_signal = SIGTERM;
    options.timeout_ms = 10000;
    r = run_program({"--headless"}, "", options);
    EXPECT_FALSE(r.timed_out) << "the intro outlived the game, holding its output";
    EXPECT_EQ(r.status, 0);
}

TEST(Window, WithoutADisplayTheGraphicsErrorEndsWithStatusOne) {
    struct Case {
        const char* what;
        std::vector<std::string> env;
        std::string keys;
    };
    std::vector<std::string> impossible = PLAIN_PATH;
    impossible.push_back("SDL_VIDEODRIVER=no_such_driver");
    const Case cases[] = {
        {"no display, a key", NO_DISPLAY, "\n"},
        {"no display, end of input as the key", NO_DISPLAY, ""},
        {"a driver that does not exist", impossible, "x"},
    };
    for (const Case& c : cases) {
        ProgramOptions options{c.env};
        options.timeout_ms = 20000;
        ProgramResult r = run_program({}, c.keys, options);
        EXPECT_FALSE(r.timed_out) << c.what;
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_EQ(r.out.rfind("Loading...Graficka chyba: ", 0), 0u) << c.what << ": " << r.out;
        EXPECT_NE(r.out.find("--headless"), std::string::npos)
            << c.what << ": the way out is named";
        EXPECT_NE(r.out.find("\nStiskni klavesu pro navrat..."), std::string::npos) << c.what;
    }
}

// SDL's offscreen driver, asked for by name, gives a real window platform without a display:
// the game thread, the event loop and the shutdown all run, only nobody sees the window.
TEST(Window, CtrlCTermAndHangUpCloseTheWindowAndSayFarewell) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        const fs::path png = scratch_dir("window") / "window.png";
        ProgramOptions options{PLAIN_PATH};
        options.env.push_back("SDL_VIDEODRIVER=offscreen");
        options.interrupt_after_ms = 1500;
        options.interrupt_signal = signal;
        ProgramResult r = run_program({"--screenshot", png.string()}, "", options);
        EXPECT_FALSE(r.timed_out) << strsignal(signal);
        EXPECT_EQ(r.status, 0) << strsignal(signal);
        EXPECT_EQ(r.out, std::string("Loading...") + FAREWELL) << strsignal(signal);
        Picture picture;
        std::string why;
        ASSERT_TRUE(read_png(png.string(), picture, why)) << strsignal(signal) << ": " << why;
        expect_start_screen(picture);
    }
}

TEST(Options, HelpAndVersion) {
    ProgramResult help = run_program({"--help"}, "");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: zubro", 0), 0u);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    ProgramResult version = run_program({"--version"}, "");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "ZUBRO 0.5\n");
    ProgramResult wrong = run_program({"--no-such-option"}, "");
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("unknown option"), std::string::npos);
    // Their text not written is no success: a full device, a pipe whose reader has gone.
    for (const char* option : {"--help", "--version"}) {
        ProgramOptions full;
        full.stdout_file = "/dev/full";
        ProgramOptions gone;
        gone.stdout_reader_gone = true;
        const struct {
            const ProgramOptions& options;
            const char* reason;
        } failures[] = {{full, "No space left on device"}, {gone, "Broken pipe"}};
        for (const auto& f : failures) {
            const ProgramResult r = run_program({option}, "", f.options);
            EXPECT_EQ(r.status, 1) << option << ", " << f.reason;
            EXPECT_EQ(r.err,
                      std::string("zubro: cannot write to standard output: ") + f.reason + "\n")
                << option;
        }
    }
}

// A value left empty (as from an unset shell variable), an option given twice and two modes at
// once are refused as any bad value is: status 2, the reason, and nothing started or written.
TEST(Options, EmptyValuesRepeatedOptionsAndTwoModesAreRefused) {
    const fs::path dir = scratch_dir("refused");
    const std::string a = (dir / "a").string(), b = (dir / "b").string();
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{"--headless", "--pgn", ""}, "zubro: --pgn needs a file name\n"},
        {{"--headless", "--transcript", ""}, "zubro: --transcript needs a file name\n"},
        {{"--headless", "--screenshot", ""}, "zubro: --screenshot needs a file name\n"},
        {{"--headless", "--pgn", a, "--pgn", b}, "zubro: --pgn is given twice\n"},
        {{"--headless", "--transcript", a, "--transcript", b},
         "zubro: --transcript is given twice\n"},
        {{"--headless", "--lang", "en", "--lang", "cs"}, "zubro: --lang is given twice\n"},
        {{"--headless", "--headless"}, "zubro: --headless is given twice\n"},
        {{"--perft", "1", "--fen", "8/8/8/8/8/8/8/K1k5 w - - 0 1", "--fen", "x"},
         "zubro: --fen is given twice\n"},
        {{"--bench", "2", "--perft", "2"}, "zubro: --bench and --perft are two modes: give one\n"},
        {{"--uci", "--bench"}, "zubro: --uci and --bench are two modes: give one\n"},
        {{"--perft", "1", "--uci"}, "zubro: --perft and --uci are two modes: give one\n"},
        {{"--perft", "1", "--transcript", a}, "zubro: --transcript goes with a game"},
        {{"--uci", "--screenshot", a}, "zubro: --screenshot goes with a game"},
    };
    for (const auto& c : cases) {
        const ProgramResult r = run_program(c.args, "EN", {PLAIN_PATH});
        EXPECT_EQ(r.status, 2) << c.reason;
        EXPECT_EQ(r.err.rfind(c.reason, 0), 0u) << r.err;
        EXPECT_EQ(r.out, "") << c.reason;
    }
    EXPECT_FALSE(fs::exists(a));
    EXPECT_FALSE(fs::exists(b));
}

// The record, the transcript and the screenshot are three files: one file named twice, by
// one name, another spelling, a hard link or a symbolic link, before or after it exists, is
// refused before anything is opened, so the games already in it stay as they were.
TEST(Options, OneFileNamedForTwoPurposesIsRefusedAndLeftAsItWas) {
    const fs::path dir = scratch_dir("one_file");
    const std::string old_games = "[Event \"Casual game\"]\n\n1. d4 d5 *\n\n";
    const fs::path record = dir / "games.pgn";
    std::ofstream(record) << old_games;
    fs::create_hard_link(record, dir / "hard.pgn");
    fs::create_symlink("games.pgn", dir / "link.pgn");
    fs::create_symlink("new.pgn", dir / "dangling.pgn"); // new.pgn does not exist yet
    const std::string games = record.string(), hard = (dir / "hard.pgn").string(),
                      link = (dir / "link.pgn").string(),
                      dangling = (dir / "dangling.pgn").string(),
                      fresh = (dir / "new.pgn").string(),
                      fresh_spelled = (dir / "." / "new.pgn").string();
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{"--pgn", games, "--screenshot", games}, "zubro: --pgn and --screenshot name one file"},
        {{"--pgn", games, "--transcript", games}, "zubro: --pgn and --transcript name one file"},
        {{"--transcript", hard, "--pgn", games}, "zubro: --pgn and --transcript name one file"},
        {{"--pgn", link, "--screenshot", games}, "zubro: --pgn and --screenshot name one file"},
        {{"--transcript", games, "--screenshot", link},
         "zubro: --transcript and --screenshot name one file"},
        {{"--pgn", fresh, "--transcript", fresh_spelled},
         "zubro: --pgn and --transcript name one file"},
        {{"--pgn", dangling, "--screenshot", fresh}, "zubro: --pgn and --screenshot name one file"},
        {{"--resume", link, "--pgn", games}, "zubro: --pgn and --resume name one file"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramResult r = run_program(args, "MZ\ne2e4EN", {PLAIN_PATH});
        EXPECT_EQ(r.status, 2) << c.args[1] << ", " << c.args[3];
        EXPECT_EQ(r.err.rfind(c.reason, 0), 0u) << r.err;
        EXPECT_EQ(r.out, "") << c.args[1] << ", " << c.args[3] << ": the game started";
        EXPECT_EQ(file_text(record), old_games) << c.args[1] << ", " << c.args[3];
        EXPECT_FALSE(fs::exists(fresh)) << c.args[1] << ", " << c.args[3];
    }
    // A device takes any number of writers; and three names of three files are three files.
    const ProgramResult devices = run_program(
        {"--headless", "--pgn", "/dev/null", "--transcript", "/dev/null"}, "EN", {PLAIN_PATH});
    EXPECT_EQ(devices.status, 0) << devices.err;
    const ProgramResult three = run_program({"--headless", "--pgn", games, "--transcript", fresh,
                                             "--screenshot", (dir / "screen.png").string()},
                                            "MZ\ne2e4EN", {PLAIN_PATH});
    EXPECT_EQ(three.status, 0) << three.err;
    EXPECT_NE(file_text(record).find("\n1. e4 *\n"), std::string::npos);
    EXPECT_EQ(file_text(fresh), three.out);
}

// Headless (or with --transcript -), standard output carries the transcript: a file named for
// the transcript, the record, the screenshot or the kept game that is standard output (its pipe
// through /dev/stdout, the file it was redirected into) would get the lines twice or mixed into
// it, and is refused before the game starts. "-" and a device that shows nothing stay accepted.
TEST(Options, AFileThatIsStandardOutputIsRefusedHeadless) {
    const fs::path out = scratch_dir("file_is_stdout") / "out.txt";
    const std::string o = out.string();
    const struct {
        std::vector<std::string> args;
        std::string stdout_file; // empty: a pipe
        std::string refused;     // the option and file refused; empty: the game is played
    } cases[] = {
        {{"--headless", "--transcript", "/dev/stdout"},
         "",
         "--transcript names standard output (/dev/stdout)"},
        {{"--headless", "--transcript", "/proc/self/fd/1"},
         "",
         "--transcript names standard output (/proc/self/fd/1)"},
        {{"--headless", "--transcript", o}, o, "--transcript names standard output (" + o + ")"},
        {{"--headless", "--pgn", o}, o, "--pgn names standard output (" + o + ")"},
        {{"--headless", "--pgn", "/dev/stdout"}, "", "--pgn names standard output (/dev/stdout)"},
        {{"--headless", "--screenshot", "/dev/stdout"},
         "",
         "--screenshot names standard output (/dev/stdout)"},
        {{"--headless", "--resume", o}, o, "--resume names standard output (" + o + ")"},
        {{"--transcript", "-", "--pgn", "/dev/stdout"},
         "",
         "--pgn names standard output (/dev/stdout)"},
        {{"--headless", "--transcript", "-"}, "", ""},
        {{"--headless", "--transcript", "/dev/null"}, "/dev/null", ""},
        {{"--headless", "--pgn", "/dev/null", "--screenshot", "/dev/null"}, "/dev/null", ""},
    };
    for (const auto& c : cases) {
        std::ofstream(out).flush();         // standard output is redirected into a file that exists
        ProgramOptions options{NO_DISPLAY}; // a case not refused in the window fails at once
        options.stdout_file = c.stdout_file;
        const ProgramResult r = run_program(c.args, "MZ\ne2e4EN", options);
        const std::string what = c.args[c.args.size() - 2] + " " + c.args.back();
        if (c.refused.empty()) {
            EXPECT_EQ(r.status, 0) << what << ": " << r.err;
            EXPECT_EQ(r.err, std::string("Loading...") + FAREWELL) << what;
            continue;
        }
        EXPECT_EQ(r.status, 2) << what << ": " << r.err;
        EXPECT_EQ(r.err.rfind("zubro: " + c.refused, 0), 0u) << r.err;
        EXPECT_EQ(c.stdout_file.empty() ? r.out : file_text(c.stdout_file), "")
            << what << ": the game started";
    }
}

// --lang chooses the game's texts, in the window and headless; the tool modes take none.
TEST(Options, LangSpeaksCzechOrEnglishAndGoesWithAGameOnly) {
    const struct {
        std::vector<std::string> args;
        const char* banner;
        const char* prompt;
        const char* farewell;
    } games[] = {
        {{"--headless"}, "ZUBRO (Kvintal) SACHOVY PROGRAM od ", "Zadej tah:EN", FAREWELL},
        {{"--headless", "--lang", "cs"},
         "ZUBRO (Kvintal) SACHOVY PROGRAM od ",
         "Zadej tah:EN",
         FAREWELL},
        {{"--lang", "en", "--headless"},
         "ZUBRO (Kvintal) CHESS PROGRAM by ",
         "Your move:EN",
         "\n\n ZUBRO by Kravl\n\n"},
    };
    for (const auto& g : games) {
        const ProgramResult r = run_program(g.args, "EN", {PLAIN_PATH});
        EXPECT_EQ(r.status, 0);
        const std::vector<std::string> out = lines(r.out);
        ASSERT_EQ(out.size(), 4u) << r.out;
        EXPECT_EQ(out[0].rfind(g.banner, 0), 0u) << out[0];
        EXPECT_EQ(out[3], g.prompt);
        EXPECT_EQ(r.err, std::string("Loading...") + g.farewell);
    }
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } refused[] = {
        {{"--lang", "de", "--headless"}, "zubro: --lang takes cs or en\n"},
        {{"--headless", "--lang"}, "zubro: --lang takes cs or en\n"},
        {{"--lang", "EN"}, "zubro: --lang takes cs or en\n"},
        {{"--lang", "en", "--uci"}, "zubro: --lang goes with a game"},
        {{"--perft", "1", "--lang", "cs"}, "zubro: --lang goes with a game"},
        {{"--bench", "--lang", "en"}, "zubro: --lang goes with a game"},
    };
    for (const auto& c : refused) {
        const ProgramResult r = run_program(c.args, "");
        EXPECT_EQ(r.status, 2) << c.reason;
        EXPECT_EQ(r.err.rfind(c.reason, 0), 0u) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

// The English screen: the same title and board, other help lines and another panel.
TEST(Headless, TheEnglishScreenHasTheSameBoardAndTitleAndItsOwnHelpLinesAndPanel) {
    const fs::path dir = scratch_dir("screens");
    Picture screens[2];
    const char* languages[2] = {"cs", "en"};
    for (int i = 0; i < 2; ++i) {
        const std::string png = (dir / (std::string(languages[i]) + ".png")).string();
        const ProgramResult r = run_program(
            {"--headless", "--lang", languages[i], "--screenshot", png}, "EN", {PLAIN_PATH});
        ASSERT_EQ(r.status, 0) << r.err;
        std::string why;
        ASSERT_TRUE(read_png(png, screens[i], why)) << why;
        expect_start_screen(screens[i]);
    }
    auto same = [&](int left, int top, int right, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (screens[0].at(x, y) != screens[1].at(x, y)) return false;
        return true;
    };
    EXPECT_TRUE(same(0, 0, 200, 200)) << "the board";
    EXPECT_TRUE(same(300, 0, 640, 40)) << "the title";
    EXPECT_FALSE(same(250, 42, 640, 74)) << "the help lines";
    EXPECT_FALSE(same(300, 90, 640, 98)) << "the side to move";
    EXPECT_FALSE(same(300, 104, 640, 112)) << "the material balance";
}

// A position perft cannot count from is refused with the reader's reason, before any count.
TEST(Options, PerftRefusesAnEmptyOrBadFenAndTheSideNotToMoveInCheck) {
    const struct {
        const char* fen;
        const char* reason;
    } cases[] = {
        {"", "zubro: bad FEN: fields: expected 4 or 6 fields, found 0\n"},
        {"4k3/8/8/8/8/8/8/4K3 x - - 0 1", "zubro: bad FEN: side"},
        {"4k2R/8/8/8/8/8/8/4K3 w - - 0 1", "zubro: bad FEN: the side not to move is in check\n"},
    };
    for (const auto& c : cases) {
        const ProgramResult r = run_program({"--perft", "2", "--fen", c.fen}, "");
        EXPECT_EQ(r.status, 2) << c.fen;
        EXPECT_EQ(r.err.rfind(c.reason, 0), 0u) << c.fen << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.fen;
    }
    const ProgramResult alone = run_program({"--fen", ""}, "");
    EXPECT_EQ(alone.status, 2);
    EXPECT_EQ(alone.err.rfind("zubro: --fen goes with --perft\n", 0), 0u) << alone.err;
    // The side to move in check is a position like any other.
    const ProgramResult check =
        run_program({"--perft", "1", "--fen", "4k3/8/8/8/8/8/8/r3K3 w - - 0 1"}, "");
    EXPECT_EQ(check.status, 0);
    EXPECT_NE(check.out.find("Nodes searched: 3\n"), std::string::npos) << check.out;
}

// A screenshot that cannot be written is refused before the game starts; one that fails all
// the same when it is written at the end makes the status a failure.
TEST(Options, AScreenshotThatCannotBeWrittenIsNoSuccess) {
    const fs::path dir = scratch_dir("unwritable");
    const struct {
        std::string path;
        const char* reason;
        int status;
    } refused[] = {
        {(dir / "missing" / "x.png").string(), "No such file or directory", 1},
        {dir.string(), "Is a directory", 1},
        {"", "--screenshot needs a file name", 2}, // a usage error
    };
    for (const auto& c : refused) {
        const ProgramResult r =
            run_program({"--headless", "--screenshot", c.path}, "EN", {PLAIN_PATH});
        EXPECT_EQ(r.status, c.status) << c.path;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.path << ": " << r.err;
        EXPECT_EQ(r.err.find("Loading..."), std::string::npos) << c.path << ": the game started";
        EXPECT_EQ(r.out, "") << c.path;
    }
    const ProgramResult full =
        run_program({"--headless", "--screenshot", "/dev/full"}, "EN", {PLAIN_PATH});
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.err.find("zubro: cannot write /dev/full: "), std::string::npos) << full.err;
    // A file that cannot be written whole at the end (here: larger than files may grow, as on
    // a full disk) is removed rather than left behind as a broken picture.
    const fs::path cut = dir / "cut.png";
    const ProgramResult limited =
        run_executable("/bin/sh",
                       {"-c", "ulimit -f 1 && trap '' XFSZ && exec \"$0\" \"$@\"", ZUBRO_BINARY,
                        "--headless", "--screenshot", cut.string()},
                       "EN", {PLAIN_PATH});
    EXPECT_EQ(limited.status, 1);
    EXPECT_NE(limited.err.find("zubro: cannot write " + cut.string() + ": "), std::string::npos)
        << limited.err;
    EXPECT_FALSE(fs::exists(cut)) << fs::file_size(cut) << " bytes left";
}

// Sixteen queens a side fill the move list within two plies. The game stops with its message
// on the screen (tested with the generator); a tool mode has no screen and must not pass for
// a success.
TEST(Options, PerftThatFillsTheMoveListFailsWithAMessageOnStandardError) {
    ProgramResult r =
        run_program({"--perft", "12", "--fen", "4k3/8/qqqqqqqq/8/8/QQQQQQQQ/8/4K3 w - - 0 1"}, "");
    EXPECT_NE(r.status, 0);
    EXPECT_FALSE(r.timed_out);
    EXPECT_NE(r.err.find("move list is full"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("Nodes"), std::string::npos) << "no total may be printed: " << r.out;
}
