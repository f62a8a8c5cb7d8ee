// The program's entry: the game in a window (the default) or headless, or one of the tool modes
// (perft, bench, UCI).
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "display/graphics.h"
#include "display/texts.h"
#include "platform/output_file.h"
#include "platform/platform_factories.h"
#include "platform/png_writer.h"
#include "platform/same_file.h"
#include "platform/system_io.h"
#include "platform/transcript.h"
#include "position/fen.h"
#include "position/perft.h"
#include "position/rules.h"
#include "position/state.h"
#include "position/version.h"
#include "search/bench.h"
#include "shell/pgn_games.h"
#include "shell/resume_file.h"
#include "shell/startup.h"
#include "uci/session.h"

namespace {

constexpr const char* USAGE =
    "usage: zubro [options]\n"
    "  (no options)        play in a window\n"
    "  --headless          play without a window: keys from standard input, the message\n"
    "                      area's lines on standard output\n"
    "  --screenshot FILE   write the screen as a PNG when the program ends\n"
    "  --pgn FILE          append every game played to FILE in PGN\n"
    "  --transcript FILE   write the message area's lines to FILE (- for standard output)\n"
    "  --resume FILE       keep the game in FILE after every move; go on with it at the next\n"
    "                      start with the same FILE\n"
    "  --lang cs|en        the game's texts in Czech (the default) or in English\n"
    "  --perft N           count the legal-move tree N plies deep (divide form)\n"
    "  --fen FEN           with --perft: start from this position\n"
    "  --bench [DEPTH]     search the benchmark positions (default depth 6)\n"
    "  bench [DEPTH]       the same, ending with the line \"N nodes N nps\" of engine testers\n"
    "  --uci               speak the Universal Chess Interface on standard input/output\n"
    "  --help              this text\n"
    "  --version           the program's version\n";

struct Options {
    bool headless = false;
    bool uci = false;
    std::string screenshot;
    std::string pgn;
    std::string transcript;
    std::string resume;
    std::optional<Language> language;
    int perft_depth = -1;
    std::optional<std::string> fen;
    int bench_depth = -1;
    bool bench_totals_line = false;
};

bool parse_number(const char* text, int low, int high, int& value) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (end == text || *end != 0 || n < low || n > high) return false;
    value = static_cast<int>(n);
    return true;
}

[[noreturn]] void usage_error(const std::string& why) {
    std::fprintf(stderr, "zubro: %s\n%s", why.c_str(), USAGE);
    std::exit(2);
}

// A tool mode's output that did not all reach standard output is no success.
int with_output_checked(int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) standard_output_failed(errno);
    return standard_output_has_failed() ? 1 : status;
}

// --help and --version: the text, and a failing status when it could not be written.
[[noreturn]] void print_and_exit(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    std::exit(with_output_checked(0));
}

struct NamedFile {
    const char* option;
    const std::string& path;
};

// The files named for the record, the transcript, the screenshot and the kept game.
std::array<NamedFile, 4> named_files(const Options& o) {
    return {{{"--pgn", o.pgn},
             {"--transcript", o.transcript},
             {"--screenshot", o.screenshot},
             {"--resume", o.resume}}};
}

bool names_a_file(const std::string& path) { return !path.empty() && path != "-"; }

// The files named must be distinct: one file given twice would get two kinds of text mixed,
// or one written over the other.
void refuse_one_file_twice(const Options& o) {
    const std::array<NamedFile, 4> files = named_files(o);
    for (size_t i = 0; i < files.size(); ++i) {
        for (size_t j = i + 1; j < files.size(); ++j) {
            const std::string& a = files[i].path;
            const std::string& b = files[j].path;
            if (!names_a_file(a) || !names_a_file(b) || !name_one_file(a, b)) continue;
            usage_error(std::string(files[i].option) + " and " + files[j].option +
                        " name one file (" + a + ", " + b + "): give each its own");
        }
    }
}

// Headless, or with --transcript -, standard output carries the transcript: a file named that
// is standard output would get every line twice, or the record, the picture or the kept game
// mixed into the lines.
void refuse_standard_output(const Options& o) {
    if (!o.headless && o.transcript != "-") return;
    for (const NamedFile& file : named_files(o)) {
        if (!names_a_file(file.path) || !names_standard_output(file.path)) continue;
        usage_error(std::string(file.option) + " names standard output (" + file.path +
                    "), which carries the transcript already: give it a file of its own, or "
                    "leave it out");
    }
}

Options parse_options(int argc, char** argv) {
    Options o;
    std::vector<std::string> given; // the options so far, each at most once
    std::vector<std::string> modes; // the tool modes asked for: one at most
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        // A value that is empty (an unset shell variable, say) is no value.
        auto file_name = [&]() -> std::string {
            if (!has_value || argv[i + 1][0] == 0) usage_error(arg + " needs a file name");
            return argv[++i];
        };
        if (arg == "--help") {
            print_and_exit(USAGE);
        } else if (arg == "--version") {
            print_and_exit(std::string(PROGRAM_TITLE) + "\n");
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--uci") {
            o.uci = true;
            modes.push_back(arg);
        } else if (arg == "--screenshot") {
            o.screenshot = file_name();
        } else if (arg == "--pgn") {
            o.pgn = file_name();
        } else if (arg == "--transcript") {
            o.transcript = file_name();
        } else if (arg == "--resume") {
            o.resume = file_name();
        } else if (arg == "--lang") {
            const std::string value = has_value ? argv[i + 1] : "";
            if (value != "cs" && value != "en") usage_error("--lang takes cs or en");
            o.language = value == "en" ? Language::ENGLISH : Language::CZECH;
            ++i;
        } else if (arg == "--perft") {
            if (!has_value || !parse_number(argv[i + 1], 0, 20, o.perft_depth))
                usage_error("--perft needs a depth from 0 to 20");
            ++i;
            modes.push_back(arg);
        } else if (arg == "--fen") {
            if (!has_value) usage_error("--fen needs a position");
            o.fen = argv[++i];
        } else if (arg == "--bench" || arg == "bench") {
            o.bench_depth = 6;
            o.bench_totals_line = arg == "bench";
            if (has_value && argv[i + 1][0] != '-') {
                if (!parse_number(argv[i + 1], 1, 10, o.bench_depth))
                    usage_error(arg + " takes a depth from 1 to 10");
                ++i;
            }
            modes.push_back(arg);
        } else {
            usage_error("unknown option " + arg);
        }
        if (std::find(given.begin(), given.end(), arg) != given.end())
            usage_error(arg + " is given twice");
        given.push_back(arg);
    }
    if (modes.size() > 1) usage_error(modes[0] + " and " + modes[1] + " are two modes: give one");
    if (o.fen && o.perft_depth < 0) usage_error("--fen goes with --perft");
    const bool tool_mode = !modes.empty();
    const struct {
        const char* option;
        bool given;
    } game_only[] = {{"--pgn", !o.pgn.empty()},
                     {"--lang", o.language.has_value()},
                     {"--transcript", !o.transcript.empty()},
                     {"--screenshot", !o.screenshot.empty()},
                     {"--resume", !o.resume.empty()}};
    for (const auto& g : game_only)
        if (g.given && tool_mode)
            usage_error(std::string(g.option) + " goes with a game, in the window or --headless");
    const bool writes_files = writes_user_files();
    if (!writes_files && !o.pgn.empty()) usage_error("--pgn: this build writes no files");
    if (!writes_files && !o.resume.empty()) usage_error("--resume: this build writes no files");
    if (!writes_files && !o.transcript.empty() && o.transcript != "-")
        usage_error("--transcript: this build writes no files (- for standard output)");
    refuse_one_file_twice(o);
    refuse_standard_output(o);
    return o;
}

// A position given is counted only when it is one a game can be in: read without fault, and
// the side not to move not in check.
int run_perft(const Options& o) {
    new_game();
    if (o.fen) {
        std::string error;
        if (!load_fen(*o.fen, error)) {
            std::fprintf(stderr, "zubro: bad FEN: %s\n", error.c_str());
            return 2;
        }
        if (king_capturable()) {
            std::fputs("zubro: bad FEN: the side not to move is in check\n", stderr);
            return 2;
        }
    }
    perft_divide(o.perft_depth, stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    connect_standard_streams();
    ignore_broken_pipes();
    std::vector<std::string> arguments = program_arguments(argc, argv);
    std::vector<char*> pointers;
    for (std::string& a : arguments) pointers.push_back(a.data());
    const Options o = parse_options(static_cast<int>(pointers.size()), pointers.data());
    if (o.perft_depth >= 0) return with_output_checked(run_perft(o));
    if (o.bench_depth > 0)
        return with_output_checked(run_bench(o.bench_depth, stdout, o.bench_totals_line));
    if (o.uci) return run_uci();
    if (o.language) language = *o.language;
    std::string why;
    if (!o.transcript.empty() && !open_transcript_file(o.transcript, why)) {
        std::fprintf(stderr, "zubro: %s\n", why.c_str());
        return 1;
    }
    // Found out now, not when the game has ended and the screen would be lost with it.
    if (!o.screenshot.empty() && !screenshot_writable(o.screenshot, why)) {
        std::fprintf(stderr, "zubro: cannot write the screenshot to %s: %s\n", o.screenshot.c_str(),
                     why.c_str());
        return 1;
    }
    if (!o.pgn.empty() && !open_pgn_file(o.pgn, why)) {
        std::fprintf(stderr, "zubro: cannot write the game record to %s: %s\n", o.pgn.c_str(),
                     why.c_str());
        return 1;
    }
    if (!o.resume.empty()) {
        const ResumeStart start = open_resume_file(o.resume, why);
        if (start == ResumeStart::REFUSED) {
            std::fprintf(stderr, "zubro: cannot resume the game from %s: %s\n", o.resume.c_str(),
                         why.c_str());
            return 2;
        }
        if (start == ResumeStart::UNWRITABLE) {
            std::fprintf(stderr, "zubro: cannot keep the game in %s: %s\n", o.resume.c_str(),
                         why.c_str());
            return 1;
        }
    }
    if (o.headless) {
        static std::unique_ptr<Platform> platform = make_headless_platform(o.screenshot);
        set_platform(platform.get());
        start_game();
    }
    run_in_window(start_game, o.screenshot);
}
