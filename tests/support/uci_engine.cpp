// The UCI client of the tests: posix_spawn with two pipes, lines read with poll.
#include "support/uci_engine.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "position/makemove.h"
#include "position/movegen.h"
#include "position/rules.h"
#include "support/game_harness.h"
#include "support/position_setup.h"
#include "uci/command.h"

extern char** environ;

int ms_since(UciEngine::Clock::time_point start) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(UciEngine::Clock::now() - start)
            .count());
}

UciEngine::UciEngine(const std::string& program) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::string path = program;
    char option[] = "--uci";
    char* argv[] = {path.data(), option, nullptr};
    if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    to_ = in[1];
    from_ = out[0];
    std::signal(SIGPIPE, SIG_IGN);
}

UciEngine::~UciEngine() {
    close_input();
    if (pid_ > 0 && wait_exit(10000) == STILL_RUNNING) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (from_ >= 0) ::close(from_);
}

bool UciEngine::send(const std::string& line) {
    const std::string text = line + "\n";
    return to_ >= 0 && write(to_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

void UciEngine::close_input() {
    if (to_ >= 0) ::close(to_);
    to_ = -1;
}

void UciEngine::signal(int number) {
    if (pid_ > 0) kill(pid_, number);
}

std::optional<std::string> UciEngine::line(int timeout_ms) {
    const Clock::time_point start = Clock::now();
    for (;;) {
        const size_t end = buffer_.find('\n');
        if (end != std::string::npos) {
            std::string text = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            return text;
        }
        const int left = timeout_ms - ms_since(start);
        if (left <= 0 || from_ < 0) return std::nullopt;
        pollfd fd{from_, POLLIN, 0};
        if (poll(&fd, 1, left) <= 0) continue;
        char chunk[4096];
        const ssize_t n = read(from_, chunk, sizeof chunk);
        if (n <= 0) {
            ::close(from_);
            from_ = -1;
            continue;
        }
        last_line_time_ = Clock::now();
        buffer_.append(chunk, static_cast<size_t>(n));
    }
}

std::vector<std::string> UciEngine::until(const std::string& prefix, int timeout_ms) {
    std::vector<std::string> lines;
    const Clock::time_point start = Clock::now();
    while (auto l = line(std::max(timeout_ms - ms_since(start), 0))) {
        lines.push_back(*l);
        if (l->rfind(prefix, 0) == 0) break;
    }
    return lines;
}

int UciEngine::wait_exit(int timeout_ms) {
    const Clock::time_point start = Clock::now();
    for (;;) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        }
        if (ms_since(start) >= timeout_ms) return STILL_RUNNING;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

namespace {

// The word after `word` on the last line when it is a bestmove line, else "".
std::string bestmove_word(const std::vector<std::string>& lines, const std::string& word) {
    if (lines.empty() || lines.back().rfind("bestmove ", 0) != 0) return "";
    const std::string& line = lines.back();
    const size_t at = (" " + line + " ").find(" " + word + " ");
    if (at == std::string::npos) return "";
    const size_t start = at + word.size() + 1;
    return line.substr(start, line.find(' ', start) - start);
}

} // namespace

std::vector<std::string> words_of(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

std::string best_move(const std::vector<std::string>& lines) {
    return bestmove_word(lines, "bestmove");
}

std::string ponder_move(const std::vector<std::string>& lines) {
    return bestmove_word(lines, "ponder");
}

bool line_legal_after(const std::string& position, const std::string& line) {
    reset_game();
    const bool has_moves = position.find(" moves") != std::string::npos;
    std::string problem;
    return apply_position(
        parse_uci_command(position + (has_moves ? " " : " moves ") + line).position, problem);
}

bool legal_after(const std::string& position, const std::string& move) {
    reset_game();
    std::string problem;
    if (!apply_position(parse_uci_command(position).position, problem)) return false;
    if (move == "0000") return !has_legal_move();
    generate_moves(1);
    for (int16_t i = first_move[0]; i < first_move[1]; ++i) {
        if (move_text(move_list[i]) != move) continue;
        make_move(i);
        const bool legal = !king_capturable();
        unmake_move(i);
        return legal;
    }
    return false;
}

long UciEngine::peak_memory_kb() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}
